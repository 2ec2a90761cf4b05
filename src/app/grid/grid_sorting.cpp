// SPDX-License-Identifier: MIT
#include "app/grid/grid_sorting.h"

#include <QHeaderView>
#include <QTableView>

// Parenting to the view ties this object's lifetime to the view, and each header click steps the
// clicked column's sort order.
GridSorting::GridSorting(QTableView& view, SortedRows& rows)
    : QObject(&view), view_(view), rows_(rows) {
    QHeaderView& header = *view.horizontalHeader();
    header.setSectionsClickable(true);
    connect(&header, &QHeaderView::sectionClicked, this, &GridSorting::step);
}

void GridSorting::setSortKey(int32_t column, SortedRows::SortKeyReader reader) {
    rows_.setSortKey(column, reader);
}

void GridSorting::sortBy(int column, Qt::SortOrder order) {
    rows_.sortBy(column, order);
    orderChanged();
}

void GridSorting::step(int column) {
    rows_.stepSort(column);
    orderChanged();
}

void GridSorting::showTopOfOrder() {
    // The selected row stays in view only when there is both a selection and a valid current cell;
    // otherwise the new order is shown from its top.
    if (view_.selectionModel()->hasSelection() && view_.currentIndex().isValid()) {
        view_.scrollTo(view_.currentIndex());
        return;
    }
    view_.scrollToTop();
}

void GridSorting::orderChanged() {
    QHeaderView& header = *view_.horizontalHeader();
    const int sorted = column();
    // When the rows are unsorted, the indicator is only hidden and is not moved to any section.
    header.setSortIndicatorShown(sorted != SortedRows::kUnsorted);
    if (sorted != SortedRows::kUnsorted) header.setSortIndicator(sorted, order());
    emit changed();
    showTopOfOrder();
}
