// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>
#include <cstdint>

// Sizes that reach the window system from a hand-written layout file are bounded by the room
// that all screens together offer windows: the bounding rectangle of every screen's available
// area (the desktop less task bars and docks). A width or height that fits is kept as given,
// a larger one is cut to that bound; anything bigger could never be seen whole and only costs
// memory (a window of 65535 pixels square has a backing store of 17 GB).
QSize fitToScreens(int32_t width, int32_t height);
