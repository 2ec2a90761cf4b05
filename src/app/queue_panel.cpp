// SPDX-License-Identifier: MIT
#include "app/queue_panel.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <algorithm>

#include "app/grid/msflexgrid1.h"
#include "app/queue_panel_model.h"

namespace {
// Below the rows the panel shows this many queues before it scrolls.
constexpr int kRowsBelow = 5;
constexpr int kNoColumn = -1;
constexpr int kRowPadding = 6;
}  // namespace

QueuePanel::QueuePanel(QWidget& window, CMsflexgrid1& grid, QueueFigures& figures,
                       const OptionTables& tables, const BoardSettings& settings)
    : QTableView(&window),
      grid_(grid),
      figures_(figures),
      model_(new QueuePanelModel(figures, tables, settings, grid.serverText(), this)),
      sorted_(new QSortFilterProxyModel(this)),
      shownAction_(new QAction(QStringLiteral("Queues"), this)),
      besideAction_(new QAction(QStringLiteral("Queues beside the grid"), this)),
      sortMenu_(new QMenu(QStringLiteral("Sort queues by"), this)) {
    setAccessibleName(QStringLiteral("queues"));
    setAccessibleDescription(QStringLiteral("figures of the agents the grid shows, per queue"));
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(QueuePanelModel::kSortRole);
    setModel(sorted_);
    verticalHeader()->hide();
    // One line a queue, as the grid's rows; the last column takes the width left.
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
    horizontalHeader()->setStretchLastSection(true);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setSortIndicator(kNoColumn, Qt::AscendingOrder);
    setSortingEnabled(true);
    shownAction_->setCheckable(true);
    besideAction_->setCheckable(true);
    connect(shownAction_, &QAction::toggled, this, &QueuePanel::setShown);
    connect(besideAction_, &QAction::toggled, this, &QueuePanel::setBeside);
    connect(this, &QAbstractItemView::clicked, this, &QueuePanel::choose);
    fillSortMenu();
    showPanelItems(false);
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &QueuePanel::showSortInMenu);
    grid_.setPanel(this, CMsflexgrid1::PanelPlace::Below, false);
}

QAction* QueuePanel::sortAction() const {
    return sortMenu_->menuAction();
}

QueuePanelLayout QueuePanel::layout() const {
    QueuePanelLayout layout;
    layout.shown = shownAction_->isChecked();
    layout.beside = besideAction_->isChecked();
    const int column = horizontalHeader()->sortIndicatorSection();
    layout.sortColumn = column >= 0 && column < QueuePanelModel::kColumns ? column : kNoColumn;
    layout.descending = horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder;
    return layout;
}

void QueuePanel::setLayout(const QueuePanelLayout& layout) {
    besideAction_->setChecked(layout.beside);
    if (layout.sortColumn >= 0 && layout.sortColumn < QueuePanelModel::kColumns) {
        sortByColumn(layout.sortColumn,
                     layout.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    shownAction_->setChecked(layout.shown);
}

void QueuePanel::setShown(bool shown) {
    shownAction_->setChecked(shown);
    showPanelItems(shown);
    if (shown) refresh();
    place();
}

// The panel's own items are in the context menu only while it is shown.
void QueuePanel::showPanelItems(bool shown) {
    besideAction_->setVisible(shown);
    sortMenu_->menuAction()->setVisible(shown);
}

void QueuePanel::setBeside(bool beside) {
    besideAction_->setChecked(beside);
    place();
}

void QueuePanel::place() {
    grid_.setPanel(this,
                   besideAction_->isChecked() ? CMsflexgrid1::PanelPlace::Beside
                                              : CMsflexgrid1::PanelPlace::Below,
                   shownAction_->isChecked());
}

void QueuePanel::refresh() {
    if (!shownAction_->isChecked()) return;
    figures_.recount();
    model_->figuresChanged();
    resizeColumnsToContents();
    // Beside, the width follows the longest names; below, the height follows the columns'
    // need of a scroll bar.
    if (besideAction_->isChecked() || sizeHint().height() != height()) place();
}

QSize QueuePanel::sizeHint() const {
    const int frame = 2 * frameWidth();
    if (besideAction_->isChecked()) {
        int width = frame;
        // The stretched last column counts as wide as its texts.
        for (int column = 0; column < QueuePanelModel::kColumns; ++column)
            width +=
                std::max(sizeHintForColumn(column), horizontalHeader()->sectionSizeHint(column));
        width += verticalScrollBar()->sizeHint().width();
        return {std::min(width, grid_.width() / 2), 0};
    }
    const int rows = std::clamp(sorted_->rowCount(), 1, kRowsBelow);
    const int rowHeight = verticalHeader()->defaultSectionSize();
    // Room for the horizontal scroll bar only where the columns need it: kept for nothing,
    // it showed part of a further row, cut at the panel's edge. Told from the widths the
    // panel gets below the rows, not from its scroll bar, which follows its present size.
    const int columns =
        horizontalHeader()->length() +
        (sorted_->rowCount() > kRowsBelow ? verticalScrollBar()->sizeHint().width() : 0);
    const int bar = columns + frame > grid_.viewport()->width()
                        ? horizontalScrollBar()->sizeHint().height()
                        : 0;
    return {0, frame + horizontalHeader()->sizeHint().height() + rows * rowHeight + bar};
}

void QueuePanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        choose(currentIndex());
        return;
    }
    QTableView::keyPressEvent(event);
}

void QueuePanel::choose(const QModelIndex& index) {
    if (!index.isValid() || !chosen_) return;
    chosen_(model_->filterOf(sorted_->mapToSource(index)));
}

// A column chosen again turns its order round, as a click on its header does.
void QueuePanel::sortBy(int column) {
    const QHeaderView* header = horizontalHeader();
    const bool again = header->sortIndicatorSection() == column &&
                       header->sortIndicatorOrder() == Qt::AscendingOrder;
    sortByColumn(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void QueuePanel::fillSortMenu() {
    for (int column = 0; column < QueuePanelModel::kColumns; ++column) {
        QString name = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        QAction* entry = sortMenu_->addAction(name);
        entry->setCheckable(true);
        connect(entry, &QAction::triggered, this, [this, column] { sortBy(column); });
    }
}

void QueuePanel::showSortInMenu() {
    const int sorted = horizontalHeader()->sortIndicatorSection();
    const QList<QAction*> entries = sortMenu_->actions();
    for (int column = 0; column < entries.size(); ++column)
        entries[column]->setChecked(column == sorted);
}
