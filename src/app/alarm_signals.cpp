// SPDX-License-Identifier: MIT
#include "app/alarm_signals.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>

#include "board/agent_columns.h"

AlarmSignals::AlarmSignals(QDialog& window, CMsflexgrid1& grid, DurationAlarms& alarms)
    : QObject(&window),
      window_(window),
      grid_(grid),
      alarms_(alarms),
      acknowledge_(new QAction(QStringLiteral("Acknowledge alarm"), &grid)),
      title_(window.windowTitle()) {
    acknowledge_->setObjectName(QStringLiteral("acknowledgeAlarm"));
    acknowledge_->setShortcut(QKeySequence(Qt::Key_Space));
    // Space acts only while a widget that holds the action has focus: the grid, or a view added
    // through acknowledgeOn.
    acknowledge_->setShortcutContext(Qt::WidgetShortcut);
    connect(acknowledge_, &QAction::triggered, this, [this] { acknowledgeSelectedRows(); });
    grid.addAction(acknowledge_);
}

void AlarmSignals::acknowledgeOn(QAbstractItemView& view) {
    view.addAction(acknowledge_);
    otherViews_.push_back(&view);
}

void AlarmSignals::alarmCountChanged(int32_t agentsInAlarm) {
    // Example: 3 gives "(3) " in front of the title; 0 or less restores the plain title.
    window_.setWindowTitle(agentsInAlarm > 0 ? QStringLiteral("(%1) ").arg(agentsInAlarm) + title_
                                             : title_);
}

void AlarmSignals::ringBell() {
    QApplication::beep();
}

void AlarmSignals::acknowledgeSelectedRows() {
    const QAbstractItemView* view = &grid_;
    // A focused view from the list wins, and the last one that has focus decides; with none
    // focused, the grid's selection is used.
    for (const QAbstractItemView* other : otherViews_)
        if (other->hasFocus()) view = other;
    // One index per selected row, in the id column of that view's own model.
    const QModelIndexList rows = view->selectionModel()->selectedRows(kColumnId);
    for (const QModelIndex& row : rows) {
        char id[32];
        // At most one byte fewer than the buffer is asked for.
        grid_.serverText().toBytes(row.data().toString(), id, sizeof id - 1);
        alarms_.acknowledge(id);
    }
}
