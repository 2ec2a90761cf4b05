// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// The bytes of a Windows icon file (.ico) holding `images`, each as a PNG, in the given order.
// Windows takes PNG images in icon files since Vista; they keep the alpha channel whole and
// the file small. Empty when an image is empty, not square or larger than 256 pixels, the
// largest side an icon file can say.
QByteArray iconFileBytes(const QList<QImage>& images);
