// SPDX-License-Identifier: MIT
#pragma once

#include <QMenu>

class CMsflexgrid1;

// "Sort by", the keyboard's way to sort the grid (the context menu opens with the menu key or
// Shift+F10): an entry for each column, named by its caption, does what a click on that
// column's header does (ascending, descending, then unsorted) and shows the column's order.
// Screen readers are told each new order through the grid's description ("sorted by
// Duration, descending").
class SortMenu final : public QMenu {
  public:
    SortMenu(CMsflexgrid1& grid, QWidget* parent);

    // The grid's order in words, as the grid's description says it.
    static QString orderInWords(const CMsflexgrid1& grid);

  private:
    void fill();

    CMsflexgrid1& grid_;
};
