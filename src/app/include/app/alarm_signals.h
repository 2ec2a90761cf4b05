// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QObject>
#include <QString>
#include <vector>

#include "app/grid/msflexgrid1.h"
#include "board/duration_alarms.h"

// The window's side of the duration alarms: its title starts with "(n) " while n shown agents
// are in alarm, the desktop bell rings for them (-sound), and Space on selected rows (or
// tiles) acknowledges their alarms.
class AlarmSignals final : public QObject, public AlarmView {
  public:
    AlarmSignals(QDialog& window, CMsflexgrid1& grid, DurationAlarms& alarms);

    void alarmCountChanged(int32_t agentsInAlarm) override;
    void ringBell() override;
    // Space acknowledges the agents selected in this view too while it has the focus; its
    // model's rows are the grid's shown rows.
    void acknowledgeOn(QAbstractItemView& view);

  private:
    void acknowledgeSelectedRows();

    QDialog& window_;
    CMsflexgrid1& grid_;
    DurationAlarms& alarms_;
    QAction* acknowledge_;
    std::vector<QAbstractItemView*> otherViews_;
    QString title_;  // the window's own title, without the count
};
