// SPDX-License-Identifier: MIT
#pragma once

#include <QTableView>
#include <functional>

#include "board/count_filter.h"
#include "board/queue_figures.h"
#include "settings/queue_layout_lines.h"

class CMsflexgrid1;
class QAction;
class QMenu;
class QSortFilterProxyModel;
class QueuePanelModel;

// The queue panel ("Queues" in the context menu): one row per queue with its figures, inside
// the grid's frame below or beside the rows, counted afresh at each refresh while shown.
// Sorted by a click on a column's header, or from the keyboard with "Sort queues by" in the
// context menu. A click or Enter on a cell chooses its count: the grid then shows only the
// agents behind it. Screen readers find it as the table "queues".
class QueuePanel final : public QTableView {
  public:
    using CountChosen = std::function<void(const CountFilter&)>;

    // A child of the window, so that screen readers find a table of its own there.
    QueuePanel(QWidget& window, CMsflexgrid1& grid, QueueFigures& figures,
               const OptionTables& tables, const BoardSettings& settings);

    // The context menu's items: "Queues", and while the panel is shown "Queues beside the
    // grid" and "Sort queues by".
    QAction* action() const { return shownAction_; }
    QAction* besideAction() const { return besideAction_; }
    QAction* sortAction() const;

    QueuePanelLayout layout() const;
    void setLayout(const QueuePanelLayout& layout);
    void onCountChosen(CountChosen chosen) { chosen_ = std::move(chosen); }

    // The refresh tick: counts afresh while shown.
    void refresh();

    QSize sizeHint() const override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void setShown(bool shown);
    void setBeside(bool beside);
    void showPanelItems(bool shown);
    void place();
    void sortBy(int column);
    void fillSortMenu();
    void showSortInMenu();
    void choose(const QModelIndex& index);

    CMsflexgrid1& grid_;
    QueueFigures& figures_;
    QueuePanelModel* model_;
    QSortFilterProxyModel* sorted_;
    QAction* shownAction_;
    QAction* besideAction_;
    QMenu* sortMenu_;
    CountChosen chosen_;
};
