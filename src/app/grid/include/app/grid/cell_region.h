// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdint>

// The bounding box, in rows and columns, of a set of changed cells.
struct CellRegion {
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = -1;
    int32_t right = -1;

    bool empty() const { return bottom < top; }

    void add(int32_t fromRow, int32_t toRow, int32_t fromColumn, int32_t toColumn) {
        if (empty()) {
            *this = {fromRow, fromColumn, toRow, toColumn};
            return;
        }
        top = std::min(top, fromRow);
        left = std::min(left, fromColumn);
        bottom = std::max(bottom, toRow);
        right = std::max(right, toColumn);
    }

    // The region cut to a grid of `rows` x `columns`, since rows and columns may have gone
    // since its cells were collected; empty when nothing of it is left.
    CellRegion within(int32_t rows, int32_t columns) const {
        CellRegion kept = *this;
        kept.bottom = std::min(bottom, rows - 1);
        kept.right = std::min(right, columns - 1);
        if (kept.right < kept.left) kept = CellRegion{};
        return kept;
    }
};
