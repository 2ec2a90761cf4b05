// SPDX-License-Identifier: MIT
// Writes brevix.exe's icon file from the icon the program paints:
//   brevix-windows-icon <output .ico>
// Built for Windows and run at build time (under Wine when cross-building), so the file never
// drifts from the window's icon. Needs no display: the icon is painted into plain images.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "app/program_icon.h"
#include "icon_file.h"

namespace {

// The sizes Windows asks a program's icon file for: small and large icons at the common
// scales, Explorer's views up to the largest.
constexpr int kSides[] = {16, 20, 24, 32, 40, 48, 64, 256};

QImage paintedIcon(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintProgramIcon(painter, side);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output .ico>\n", argv[0]);
        return 2;
    }
    QList<QImage> images;
    for (int side : kSides) images.append(paintedIcon(side));
    const QByteArray bytes = iconFileBytes(images);
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "%s: could not write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
