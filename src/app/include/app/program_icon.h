// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QPainter>
#include <QPixmap>

// The program's icon: a small board of coloured agent tiles on a dark blue ground. It is
// painted, never scaled: the window's icon, the About box's picture and the installed icon
// files (SVG and the PNG sizes, made at build time by tools/icons) all come from
// paintProgramIcon.

// Paints the icon into the square (0, 0, side, side) of `painter`'s device.
void paintProgramIcon(QPainter& painter, double side);

QPixmap programIconPixmap(int size);

// An icon that paints itself at whatever size in device pixels it is asked for, so it is sharp
// at any screen scale. It offers the installed sizes to whoever lists them (the window system).
QIcon programIcon();

// The sizes in pixels of the icon files the program installs in the hicolor theme.
inline constexpr int kInstalledIconSizes[] = {16, 32, 48, 64, 128, 256};
