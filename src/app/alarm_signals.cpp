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
      title_(window.windowTitle()) {
    auto* acknowledge = new QAction(QStringLiteral("Acknowledge alarm"), &grid);
    acknowledge->setObjectName(QStringLiteral("acknowledgeAlarm"));
    acknowledge->setShortcut(QKeySequence(Qt::Key_Space));
    acknowledge->setShortcutContext(Qt::WidgetShortcut);
    connect(acknowledge, &QAction::triggered, this, [this] { acknowledgeSelectedRows(); });
    grid.addAction(acknowledge);
}

void AlarmSignals::alarmCountChanged(int32_t agentsInAlarm) {
    window_.setWindowTitle(agentsInAlarm > 0 ? QStringLiteral("(%1) ").arg(agentsInAlarm) + title_
                                             : title_);
}

void AlarmSignals::ringBell() {
    QApplication::beep();
}

void AlarmSignals::acknowledgeSelectedRows() {
    const QModelIndexList rows = grid_.selectionModel()->selectedRows(kColumnId);
    for (const QModelIndex& row : rows) {
        char id[32];
        grid_.serverText().toBytes(row.data().toString(), id, sizeof id - 1);
        alarms_.acknowledge(id);
    }
}
