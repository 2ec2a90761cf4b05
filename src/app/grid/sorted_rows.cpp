// SPDX-License-Identifier: MIT
#include "app/grid/sorted_rows.h"

#include "app/grid/grid_model.h"

namespace {

// Where the run of digits at `at` ends.
qsizetype digitRunEnd(const QString& text, qsizetype at) {
    while (at < text.size() && text[at].isDigit()) ++at;
    return at;
}

// Compares digit runs by their numbers; longer runs, once leading zeros are gone, are larger.
int compareNumbers(const QString& left, qsizetype& l, const QString& right, qsizetype& r) {
    while (l < left.size() && left[l] == QLatin1Char('0')) ++l;
    while (r < right.size() && right[r] == QLatin1Char('0')) ++r;
    const qsizetype leftEnd = digitRunEnd(left, l);
    const qsizetype rightEnd = digitRunEnd(right, r);
    int order = 0;
    if (leftEnd - l != rightEnd - r) order = leftEnd - l < rightEnd - r ? -1 : 1;
    for (; order == 0 && l < leftEnd; ++l, ++r)
        if (left[l] != right[r]) order = left[l] < right[r] ? -1 : 1;
    l = leftEnd;
    r = rightEnd;
    return order;
}

// Names and ids as people read them: "A9" before "A10", capitals or not.
int compareNaturally(const QString& left, const QString& right) {
    qsizetype l = 0;
    qsizetype r = 0;
    while (l < left.size() && r < right.size()) {
        if (left[l].isDigit() && right[r].isDigit()) {
            if (const int order = compareNumbers(left, l, right, r)) return order;
            continue;
        }
        const QChar a = left[l++].toCaseFolded();
        const QChar b = right[r++].toCaseFolded();
        if (a != b) return a < b ? -1 : 1;
    }
    return (l < left.size()) - (r < right.size());
}

}  // namespace

SortedRows::SortedRows(GridModel& grid, QObject* parent)
    : QSortFilterProxyModel(parent), grid_(grid) {
    setDynamicSortFilter(false);
    setSourceModel(&grid);
}

void SortedRows::setSortKey(int32_t column, SortKeyReader reader) {
    if (column >= 0 && column < CellStore::kMaxColumns) readers_[column] = reader;
}

void SortedRows::stepSort(int column) {
    if (column != sortColumn())
        sortBy(column, Qt::AscendingOrder);
    else if (sortOrder() == Qt::AscendingOrder)
        sortBy(column, Qt::DescendingOrder);
    else
        sortBy(kUnsorted, Qt::AscendingOrder);
}

// A layout file may ask for the order shown at every few lines. Rows already in that order
// would come out of a sort exactly as they are, since no two rows compare equal, and the
// views would lay them out again for nothing.
void SortedRows::sortBy(int column, Qt::SortOrder order) {
    if (column < kUnsorted || column >= grid_.columnCount()) return;
    if (column != kUnsorted && column == sortColumn() && order == sortOrder()) {
        if (readers_[column] != nullptr) readKeys(column);
        if (rowsInShownOrder(column)) return;
    }
    sortAgain(column, order);
}

bool SortedRows::resortAfterChange(int firstColumn, int lastColumn) {
    const int column = sortColumn();
    if (column == kUnsorted || column < firstColumn || column > lastColumn) return false;
    // A refresh moves every duration on by the same time: the order mostly stays as it is,
    // and then only the changed cells need painting, not a new layout of the whole view.
    if (readers_[column] != nullptr) {
        readKeys(column);
        if (rowsInShownOrder(column)) return false;
    }
    sort(column, sortOrder());
    return true;
}

bool SortedRows::rowsInShownOrder(int column) const {
    const bool descending = sortOrder() == Qt::DescendingOrder;
    QModelIndex previous;
    for (int row = 0; row < rowCount(); ++row) {
        const QModelIndex current = mapToSource(index(row, column));
        if (previous.isValid() &&
            !(descending ? lessThan(current, previous) : lessThan(previous, current)))
            return false;
        previous = current;
    }
    return true;
}

void SortedRows::sortAgain(int column, Qt::SortOrder order) {
    if (column != kUnsorted && readers_[column] != nullptr) readKeys(column);
    sort(column, order);
}

void SortedRows::readKeys(int column) {
    const int32_t rows = grid_.store().rowCount();
    for (int32_t row = 1; row < rows; ++row) {
        CachedKey& cached = keys_[row - 1];
        cached.read = readers_[column](grid_.store().cell(row, column)->text.c_str(), cached.key);
    }
}

bool SortedRows::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (readers_[left.column()] != nullptr) return lessByKey(left, right);
    const int order = compareNaturally(left.data().toString(), right.data().toString());
    // Equal texts keep the grid's own order, so that the view does not shuffle them.
    return order != 0 ? order < 0 : left.row() < right.row();
}

// Texts without a key come first. Rows added since the keys were read are sorted into place
// when their texts are written, which sorts again.
bool SortedRows::lessByKey(const QModelIndex& left, const QModelIndex& right) const {
    const CachedKey& l = keys_[static_cast<std::size_t>(left.row())];
    const CachedKey& r = keys_[static_cast<std::size_t>(right.row())];
    if (l.read != r.read) return r.read;
    if (l.read && l.key != r.key) return l.key < r.key;
    return left.row() < right.row();
}
