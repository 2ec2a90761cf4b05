// SPDX-License-Identifier: MIT
#include "app/grid/cell_store.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

CellStore::CellStore(int32_t rows, int32_t columns)
    : cells_(std::make_unique<Cell[]>(static_cast<std::size_t>(kMaxRows) * kMaxColumns)) {
    std::iota(slotOfRow_.begin(), slotOfRow_.end(), uint16_t{0});
    setColumnCount(columns);
    setRowCount(rows);
}

const CellStore::Cell* CellStore::cell(int32_t row, int32_t column) const {
    if (!contains(row, column)) return nullptr;
    return &cells_[static_cast<std::size_t>(slotOfRow_[row]) * kMaxColumns + column];
}

CellStore::Cell* CellStore::cell(int32_t row, int32_t column) {
    return const_cast<Cell*>(std::as_const(*this).cell(row, column));
}

namespace {

// The first eight characters of a text as one number: texts equal in them give equal numbers.
uint64_t keyOfText(const char* text) {
    uint64_t key = 0;
    std::memcpy(&key, text, strnlen(text, sizeof key));
    return key;
}

}  // namespace

bool CellStore::setText(int32_t row, int32_t column, const char* text) {
    Cell* target = cell(row, column);
    if (target == nullptr) return false;
    target->text.assign(text);
    if (column == 0) firstColumnKeys_[slotOfRow_[row]] = keyOfText(target->text.c_str());
    return true;
}

int32_t CellStore::findRowWithFirstColumn(const char* text, std::size_t compared, int32_t firstRow,
                                          int32_t endRow) const {
    // Texts that agree in their first `compared` characters, eight or more, agree in their
    // first eight: a row whose number differs cannot be the one.
    const bool keyed = compared >= sizeof(uint64_t);
    const uint64_t key = keyed ? keyOfText(text) : 0;
    for (int32_t row = std::max(firstRow, 0); row < std::min(endRow, rows_); ++row) {
        const uint16_t slot = slotOfRow_[row];
        if (keyed && firstColumnKeys_[slot] != key) continue;
        if (std::strncmp(slotCells(slot)[0].text.c_str(), text, compared) == 0) return row;
    }
    return -1;
}

bool CellStore::setRowCount(int32_t rows) {
    if (rows < 1 || rows > kMaxRows) return false;
    for (int32_t row = rows_; row < rows; ++row) clearCells(slotOfRow_[row], 0, columns_);
    rows_ = rows;
    return true;
}

bool CellStore::setColumnCount(int32_t columns) {
    if (columns < 1 || columns > kMaxColumns) return false;
    // Cells of columns given up earlier may still hold text: the added columns start clean.
    for (int32_t row = 0; row < rows_; ++row) clearCells(slotOfRow_[row], columns_, columns);
    columns_ = columns;
    return true;
}

bool CellStore::removeRow(int32_t row) {
    if (row < 1 || row >= rows_) return false;
    // The removed row's slot goes to the end, where it is cleared if the row count grows again.
    std::rotate(slotOfRow_.begin() + row, slotOfRow_.begin() + row + 1, slotOfRow_.begin() + rows_);
    --rows_;
    return true;
}

void CellStore::clearCells(uint16_t slot, int32_t fromColumn, int32_t toColumn) {
    Cell* cells = slotCells(slot);
    for (int32_t column = fromColumn; column < toColumn; ++column) cells[column] = Cell{};
    if (fromColumn == 0 && toColumn > 0) firstColumnKeys_[slot] = 0;
}
