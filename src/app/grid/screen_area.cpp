// SPDX-License-Identifier: MIT
#include "app/grid/screen_area.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

QSize availableScreenArea() {
    QRect area;
    for (const QScreen* screen : QGuiApplication::screens()) area |= screen->availableGeometry();
    // Without any screen there is nothing to measure by; Qt's own bound still holds.
    if (area.isEmpty()) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    return area.size();
}

}  // namespace

QSize fitToScreens(int32_t width, int32_t height) {
    const QSize bound = availableScreenArea();
    return {std::min(width, bound.width()), std::min(height, bound.height())};
}
