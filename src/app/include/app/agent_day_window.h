// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "history/day_totals.h"
#include "settings/colour_tables.h"

class DayTimelineBar;
class QLabel;
class QPlainTextEdit;

// An agent's day: the timeline bar, the day's totals beside it, and for screen readers (and
// anyone) the totals and the list of stretches and gaps as text.
class AgentDayWindow final : public QDialog {
  public:
    struct Day {
        QString agent;  // id and name, as the grid shows them
        int64_t fromMs = 0;
        int64_t toMs = 0;
        AgentDayFigures figures;
        std::vector<DayPeriod> periods;
    };

    AgentDayWindow(QWidget& parent, const OptionTables& tables, const Day& day);

    QString modeName(int32_t modeCode) const;
    const DayTimelineBar& bar() const { return *bar_; }
    QString periodsText() const;
    QString totalsText() const;

  private:
    const OptionTables& tables_;
    DayTimelineBar* bar_;
    QLabel* totals_;
    QPlainTextEdit* periods_;
};
