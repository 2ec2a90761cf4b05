// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <cstdint>

#include "app/grid/sorted_rows.h"

class QTableView;

// The order of the rows the grid shows: sorted by one column or, with SortedRows::kUnsorted,
// in the grid's own order. A click on a column's header steps it (ascending, descending,
// unsorted), and the header shows the order. The grid's rows as the program reads and writes
// them keep their order.
class GridSorting final : public QObject {
    Q_OBJECT

  public:
    GridSorting(QTableView& view, SortedRows& rows);

    void setSortKey(int32_t column, SortedRows::SortKeyReader reader);
    void sortBy(int column, Qt::SortOrder order);
    // What a click on the column's header does; the sort menu does it from the keyboard.
    void step(int column);
    int column() const { return rows_.sortedColumn(); }
    Qt::SortOrder order() const { return rows_.sortOrder(); }

    // After the order or the filters changed: the top of the new order in view, or the row the
    // user has selected, if any.
    void showTopOfOrder();

  signals:
    // Another column, another direction, or unsorted.
    void changed();

  private:
    void orderChanged();

    QTableView& view_;
    SortedRows& rows_;
};
