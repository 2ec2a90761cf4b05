// SPDX-License-Identifier: MIT
#include "app/grid/sort_menu.h"

#include <QAction>

#include "app/grid/msflexgrid1.h"
#include "app/grid/sorted_rows.h"

namespace {

// Reads the column's caption from the grid model's horizontal header, so the menu entries and the
// spoken order use the same words the header shows.
QString caption(const CMsflexgrid1& grid, int column) {
    return grid.model()->headerData(column, Qt::Horizontal).toString();
}

QString direction(Qt::SortOrder order) {
    return order == Qt::AscendingOrder ? QStringLiteral("ascending") : QStringLiteral("descending");
}

}  // namespace

SortMenu::SortMenu(CMsflexgrid1& grid, QWidget* parent)
    : QMenu(QStringLiteral("Sort by"), parent), grid_(grid) {
    // The captions can change with the layout: the entries are made as the menu opens.
    connect(this, &QMenu::aboutToShow, this, &SortMenu::fill);
    // Every change of the sort, whether made from this menu or elsewhere, rewrites the grid's
    // accessible description, so a screen reader can tell the order without opening the menu.
    connect(&grid.sorting(), &GridSorting::changed, this,
            [this] { grid_.setAccessibleDescription(orderInWords(grid_)); });
}

// For example, column 2 captioned "Mode" in descending order gives "sorted by Mode, descending",
// and kUnsorted gives "not sorted".
QString SortMenu::orderInWords(const CMsflexgrid1& grid) {
    const int column = grid.sorting().column();
    if (column == SortedRows::kUnsorted) return QStringLiteral("not sorted");
    return QStringLiteral("sorted by %1, %2")
        .arg(caption(grid, column), direction(grid.sorting().order()));
}

void SortMenu::fill() {
    // The previous opening's entries go first, or each opening would add another full set.
    clear();
    const int sorted = grid_.sorting().column();
    for (int column = 0; column < grid_.model()->columnCount(); ++column) {
        QString name = caption(grid_, column);
        if (column == sorted)
            name += QStringLiteral(" (%1)").arg(direction(grid_.sorting().order()));
        QAction* entry = addAction(name);
        entry->setCheckable(true);
        entry->setChecked(column == sorted);
        // Each entry hands its own column to GridSorting::step, which decides the next order; the
        // grid as context object ends the connection if the grid goes first.
        connect(entry, &QAction::triggered, &grid_,
                [this, column] { grid_.sorting().step(column); });
    }
}
