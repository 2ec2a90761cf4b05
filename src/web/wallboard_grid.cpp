// SPDX-License-Identifier: MIT
#include "web/wallboard_grid.h"

#include <algorithm>
#include <cstring>

void WallboardGrid::startMirroring() {
    // A second call keeps the rows and numbers already kept.
    if (mirroring()) return;
    rows_.resize(kMaxRows);
    // The grid cannot say how many rows it has: the first row it has no text for ends them.
    rowCount_ = 0;
    // Each row found is numbered as a change, so a viewer at position 0 is sent them all. With
    // three rows, they get 1, 2 and 3, and the row count gets 4.
    while (rowCount_ < kMaxRows && shown_.getCellText(rowCount_, 0) != nullptr) {
        touch(rowCount_);
        ++rowCount_;
    }
    rowCountVersion_ = ++version_;
}

bool WallboardGrid::setRowCount(int32_t rows) {
    // The window's grid is asked first; when it refuses, nothing kept changes.
    if (!shown_.setRowCount(rows)) return false;
    if (!mirroring()) return true;
    const int32_t kept = std::min(rows, kMaxRows);
    // Only new rows are cleared, because slots past the old count may still hold colours of rows
    // removed or cut off earlier. Shrinking leaves the slots as they are until a later growth
    // clears them, and a count of 500 keeps only kMaxRows.
    for (int32_t row = rowCount_; row < kept; ++row) clearRow(row);
    rowCount_ = kept;
    rowCountVersion_ = ++version_;
    return true;
}

bool WallboardGrid::setCurrentRow(int32_t row) {
    // The current cell changes only once the window's grid accepts it, so the colour setters below
    // apply to the cell the window colours.
    if (!shown_.setCurrentRow(row)) return false;
    currentRow_ = row;
    return true;
}

bool WallboardGrid::setCurrentColumn(int32_t column) {
    if (!shown_.setCurrentColumn(column)) return false;
    currentColumn_ = column;
    return true;
}

bool WallboardGrid::setCellBackColour(uint32_t colour) {
    if (!shown_.setCellBackColour(colour)) return false;
    // The colour goes to the current cell, and the row counts as changed only if the colour
    // differs.
    if (Cell* cell = keptCell(currentRow_, currentColumn_);
        cell != nullptr && cell->back != colour) {
        cell->back = colour;
        touch(currentRow_);
    }
    return true;
}

bool WallboardGrid::setCellForeColour(uint32_t colour) {
    if (!shown_.setCellForeColour(colour)) return false;
    if (Cell* cell = keptCell(currentRow_, currentColumn_);
        cell != nullptr && cell->fore != colour) {
        cell->fore = colour;
        touch(currentRow_);
    }
    return true;
}

bool WallboardGrid::setCellText(int32_t row, int32_t column, const char* text) {
    // The refresh rewrites every row each period; only a different text is a change. The
    // text it replaces is read just before, while the cell is about to be written anyway.
    const bool changed =
        keptCell(row, column) != nullptr &&
        std::strncmp(this->text(row, column), text != nullptr ? text : "", kCellTextCapacity) != 0;
    // The comparison must come before this write, since text() reads the window's grid, which
    // afterwards holds the new text. A null text compares as "", and a failed write touches
    // nothing.
    if (!shown_.setCellText(row, column, text)) return false;
    if (changed) touch(row);
    return true;
}

const char* WallboardGrid::text(int32_t row, int32_t column) const {
    const char* shown = shown_.getCellText(row, column);
    return shown != nullptr ? shown : "";
}

bool WallboardGrid::setCellHeldSince(int32_t row, int32_t column, uint32_t since) {
    if (!shown_.setCellHeldSince(row, column, since)) return false;
    // The held time is kept per row; the column is checked only for range. A since of 0 returns
    // the Duration to the time in mode.
    if (keptCell(row, column) == nullptr) return true;
    Row& kept = rows_[static_cast<std::size_t>(row)];
    if (kept.heldSince != since) {
        kept.heldSince = since;
        touch(row);
    }
    return true;
}

bool WallboardGrid::removeRow(int32_t row) {
    if (!shown_.removeRow(row)) return false;
    // Rows past those kept are only passed on.
    if (!mirroring() || row >= rowCount_) return true;
    const auto first = rows_.begin() + row;
    // After the shift, the last kept slot keeps its old contents and lies beyond rowCount_ until a
    // growth clears it. Removing row 2 of 5 moves rows 3 and 4 up to 2 and 3 and leaves 4 rows,
    // both moved rows touched.
    std::move(first + 1, rows_.begin() + rowCount_, first);
    --rowCount_;
    // Every row that moved up is a changed row for the viewers.
    for (int32_t moved = row; moved < rowCount_; ++moved) touch(moved);
    rowCountVersion_ = ++version_;
    return true;
}

WallboardGrid::Cell* WallboardGrid::keptCell(int32_t row, int32_t column) {
    if (!mirroring() || row < 0 || row >= rowCount_ || column < 0 || column >= kColumns) {
        return nullptr;
    }
    return &rows_[static_cast<std::size_t>(row)].cells[column];
}

void WallboardGrid::touch(int32_t row) {
    // One counter serves every row and the row count, so no two changes share a number and a
    // viewer's single number covers both.
    rows_[static_cast<std::size_t>(row)].version = ++version_;
}

void WallboardGrid::clearRow(int32_t row) {
    Row& cleared = rows_[static_cast<std::size_t>(row)];
    // Back to the default colours and no held time.
    cleared = Row{};
    touch(row);
}
