// SPDX-License-Identifier: MIT
#include "app/board_view_options.h"

#include "app/grid/msflexgrid1.h"
#include "app/grid/state_counters_strip.h"
#include "app/grid_fit.h"
#include "app/tiles/tiles_view.h"

bool BoardViewOptions::isGridFitted() const {
    return fit_.isFitted();
}

void BoardViewOptions::setGridFitted(bool fitted) {
    fit_.setFitted(fitted);
}

bool BoardViewOptions::areStateCountersShown() const {
    return counters_.isShown();
}

void BoardViewOptions::setStateCountersShown(bool shown) {
    counters_.setShown(shown);
}

// The column is returned and the direction goes out through descending.
int32_t BoardViewOptions::shownSortColumn(bool& descending) const {
    descending = grid_.sorting().order() == Qt::DescendingOrder;
    return grid_.sorting().column();
}

void BoardViewOptions::setShownSort(int32_t column, bool descending) {
    // A column outside 0 to count-1 is ignored. Example: with 8 columns, column 8 leaves the sort
    // as it was.
    if (column < 0 || column >= grid_.getColumnCount()) return;
    grid_.sorting().sortBy(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// The counters strip owns the action, which can be used to put the toggle into a menu.
QAction* BoardViewOptions::countersAction() const {
    return counters_.action();
}

bool BoardViewOptions::areTilesShown() const {
    return tiles_.isShown();
}

void BoardViewOptions::setTilesShown(bool shown) {
    tiles_.setShown(shown);
}

// The tiles view owns this action, as the counters strip owns its own.
QAction* BoardViewOptions::tilesAction() const {
    return tiles_.action();
}
