// SPDX-License-Identifier: MIT
#include "app/agent_day_window.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/day_timeline_bar.h"
#include "board/agent_record.h"
#include "board/duration_text.h"

namespace {

// Indexed by mode code. The last name is the one shown for codes outside the table, through
// kModeOther.
const char* const kModeNames[] = {"READY",      "NOTREADY", "ACWIB", "ACWOB",     "OUTBOUND-NR",
                                  "INBOUND-NR", "AUX6",     "AUX7",  "AUX8",      "AUX9",
                                  "AUX10",      "AUX11",    "ACD",   "LOGGEDOUT", "other"};

QString clockOf(int64_t ms) {
    // Local time of day only, so the date is dropped. A day that crosses midnight shows times
    // alone.
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("HH:mm:ss"));
}

QString durationOf(int64_t ms) {
    // Negative values show "-".
    if (ms < 0) return QStringLiteral("-");
    char text[16];
    // Whole seconds only, by integer division: 1999 ms shows as one second.
    formatDuration(ms / kMillisecondsPerSecond, text);
    // Drops any padding that formatDuration writes around the text.
    return QString::fromLatin1(text).trimmed();
}

}  // namespace

// The bar names each period through modeName, so the bar and the text list use the same names.
AgentDayWindow::AgentDayWindow(QWidget& parent, const OptionTables& tables, const Day& day)
    : QDialog(&parent),
      tables_(tables),
      bar_(new DayTimelineBar(*this, tables.agentColours,
                              [this](int32_t code) { return modeName(code); })),
      totals_(new QLabel(this)),
      periods_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("agentDay"));
    setWindowTitle(QStringLiteral("Agent day - ") + day.agent);
    bar_->setDay(day.fromMs, day.toMs, day.periods);
    bar_->setAccessibleDescription(QStringLiteral("%1 stretches from %2 to %3")
                                       .arg(day.periods.size())
                                       .arg(clockOf(day.fromMs), clockOf(day.toMs)));
    const AgentDayFigures& f = day.figures;
    // After %1 and %2 are filled, the three-argument arg fills the lowest remaining markers, %3,
    // %4 and %5, in that order.
    QString totals = QStringLiteral(
                         "Logged in %1\nCalls %2\nAverage ACD %3\n"
                         "Average after-call work %4\nSince last call %5")
                         .arg(durationOf(f.loggedInMs))
                         .arg(f.calls)
                         .arg(durationOf(f.averageAcdMs), durationOf(f.averageAfterCallMs),
                              durationOf(f.sinceLastCallMs));
    totals_->setText(totals);
    // Screen readers get a label's name and no text of its own: its name is the totals.
    totals_->setAccessibleName(totals);
    // Keyboard selection lets screen-reader users move through the totals.
    totals_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);

    QStringList lines;
    // The end of what has been written so far. It starts at the day's start, so that a first
    // period starting late gets a gap line.
    int64_t shownUntil = day.fromMs;
    for (const DayPeriod& period : day.periods) {
        // Example: from 08:00, with a first period from 08:10, the gap line is "08:00:00 to
        // 08:10:00  not recorded". Periods that overlap or touch produce no gap line, and nothing
        // is written after the last period.
        if (period.startMs > shownUntil) {
            lines << clockOf(shownUntil) + QStringLiteral(" to ") + clockOf(period.startMs) +
                         QStringLiteral("  not recorded");
        }
        lines << clockOf(period.startMs) + QStringLiteral(" to ") + clockOf(period.endMs) +
                     QStringLiteral("  ") + modeName(period.modeCode);
        shownUntil = period.endMs;
    }
    periods_->setPlainText(lines.join(QLatin1Char('\n')));
    periods_->setReadOnly(true);
    periods_->setObjectName(QStringLiteral("agentDayPeriods"));
    periods_->setAccessibleName(QStringLiteral("Stretches of the day"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The box's Close button emits rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* top = new QHBoxLayout;
    // Stretch 1: the bar takes the spare width and the totals keep their natural size.
    top->addWidget(bar_, 1);
    top->addWidget(totals_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(periods_);
    layout->addWidget(buttons);
    resize(760, 360);
}

QString AgentDayWindow::modeName(int32_t modeCode) const {
    // Aux codes are checked before the fixed names, so configured titles replace them. Example:
    // kFirst reads title[0].
    if (modeCode >= AuxTitleTable::kFirst && modeCode <= AuxTitleTable::kLast) {
        return QString::fromLatin1(
            tables_.auxTitles.title[modeCode - AuxTitleTable::kFirst].c_str());
    }
    // Negative or too large codes fall back to kModeOther.
    const bool known = modeCode >= 0 && modeCode < static_cast<int32_t>(std::size(kModeNames));
    return QString::fromLatin1(kModeNames[known ? modeCode : kModeOther]);
}

QString AgentDayWindow::periodsText() const {
    return periods_->toPlainText();
}

QString AgentDayWindow::totalsText() const {
    return totals_->text();
}
