// SPDX-License-Identifier: MIT
#pragma once

#include <QSortFilterProxyModel>
#include <array>
#include <cstdint>

#include "app/grid/cell_store.h"

class GridModel;

// The order in which the grid shows its rows. Unsorted, it is the grid's own row order; sorted,
// by one column, ascending or descending. Only what is shown is sorted: the grid's rows as the
// program reads and writes them keep their order. The rows are sorted again when the grid is
// repainted after a change to the sort column (at most once a frame), not at every change.
class SortedRows final : public QSortFilterProxyModel {
  public:
    // Reads the number a column's text sorts by; false for a text that holds none, which
    // sorts before every number.
    using SortKeyReader = bool (*)(const char* text, int64_t& key);
    static constexpr int kUnsorted = -1;

    SortedRows(GridModel& grid, QObject* parent = nullptr);

    void setSortKey(int32_t column, SortKeyReader reader);

    // The next step of a click on a column's header: ascending, descending, then unsorted.
    void stepSort(int column);
    // Rows already shown in the order asked for are left as they are.
    void sortBy(int column, Qt::SortOrder order);
    // Sorts again after the sort column's texts changed in `firstColumn` .. `lastColumn`, if
    // they are no longer in order; true when it did.
    bool resortAfterChange(int firstColumn, int lastColumn);

    int sortedColumn() const { return sortColumn(); }

  protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

  private:
    // A row's sort key, read once per sort rather than at every comparison.
    struct CachedKey {
        bool read = false;
        int64_t key = 0;
    };

    void sortAgain(int column, Qt::SortOrder order);
    void readKeys(int column);
    bool lessByKey(const QModelIndex& left, const QModelIndex& right) const;
    // Whether the rows as shown are in the order asked for, by the keys last read if the
    // column has a key reader.
    bool rowsInShownOrder(int column) const;

    GridModel& grid_;
    std::array<SortKeyReader, CellStore::kMaxColumns> readers_{};
    std::array<CachedKey, CellStore::kMaxRows> keys_{};
};
