// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <cstdint>

// The board's colours are 0x00BBGGRR, as the options file writes them.
inline QColor colourOfBgr(uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}
