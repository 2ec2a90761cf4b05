// SPDX-License-Identifier: MIT
#include "app/history_shell.h"

#include <QAction>
#include <QDialog>
#include <QMetaObject>

#include "app/agent_day_window.h"
#include "app/day_totals_json.h"
#include "app/day_totals_window.h"
#include "app/grid/server_text.h"
#include "history/shift_start.h"
#include "history/sqlite_history_store.h"
#include "link/hand_over_gate.h"

namespace {

// Every hand-over the window has yet to apply may become an entry: the ring holds them all.
static_assert(HistoryRecorder::kDefaultCapacity >= 2 * kHandOversInFlight);

// The reader's wait for room in the record. It holds the recorder, so that a reader still
// running after the window has gone finds it there (closed, it waits for nothing).
class RecorderRoom final : public HandOverRoom {
  public:
    explicit RecorderRoom(std::shared_ptr<HistoryRecorder> recorder)
        : recorder_(std::move(recorder)) {}
    void waitForRoom(std::size_t handOversInFlight) override {
        recorder_->waitForRoom(handOversInFlight);
    }

  private:
    std::shared_ptr<HistoryRecorder> recorder_;
};

}  // namespace

HistoryShell::HistoryShell(const HistorySources& sources)
    : window_(sources.window),
      messages_(sources.messages),
      log_(sources.log),
      settings_(sources.settings),
      serverText_(sources.serverText),
      tables_(sources.tables) {
    // The writer's reports come from its own thread; they are shown on the window's.
    auto report = [this](const char* text) {
        QMetaObject::invokeMethod(
            this, [this, line = QString::fromLocal8Bit(text)] { tell(line); },
            Qt::QueuedConnection);
    };
    recorder_ = std::make_shared<HistoryRecorder>(
        std::make_unique<SqliteHistoryStore>(), sources.tables.history, report, systemMilliseconds);
    sources.link.addObserver(*this);
    sources.link.setHandOverRoom(std::make_shared<RecorderRoom>(recorder_));
    recorder_->start();
    recorder_->recordLink(LinkEventKind::BoardStarted);
    addMenuEntry();
}

HistoryShell::~HistoryShell() {
    recorder_->close();
}

std::string HistoryShell::dayJson() {
    return dayTotalsJson(recorder_->dayFigures());
}

void HistoryShell::linkStarted() {
    if (lost_) recorder_->recordLink(LinkEventKind::Reconnecting);
    recorder_->recordLink(LinkEventKind::Connected);
}

void HistoryShell::lose() {
    lost_ = true;
    recorder_->recordLink(LinkEventKind::Lost);
}

void HistoryShell::tell(const QString& text) {
    const QByteArray line = text.toLocal8Bit();
    messages_.setStatusLine(line.constData());
    if (settings_.debug) log_.writeDebugLog(line.constData());
}

// After the board's own commands, before the separator and About.
void HistoryShell::addMenuEntry() {
    auto* entry = new QAction(QStringLiteral("Day totals"), &window_);
    connect(entry, &QAction::triggered, this, [this] { showDayTotals(); });
    QAction* before = nullptr;
    for (QAction* action : window_.actions()) {
        if (action->isSeparator()) {
            before = action;
            break;
        }
    }
    window_.insertAction(before, entry);
}

DayTotalsWindow& HistoryShell::showDayTotals() {
    if (dayTotals_ == nullptr) {
        dayTotals_ = new DayTotalsWindow(
            window_, [recorder = recorder_] { return recorder->dayFigures(); }, serverText_,
            [this](const QByteArray& agentId) { showAgentDay(agentId); });
        dayTotals_->setAttribute(Qt::WA_DeleteOnClose);
    }
    dayTotals_->show();
    dayTotals_->raise();
    dayTotals_->activateWindow();
    return *dayTotals_;
}

AgentDayWindow& HistoryShell::showAgentDay(const QByteArray& agentId) {
    AgentDayWindow::Day day;
    day.toMs = systemMilliseconds();
    day.fromMs = recorder_->shiftStartMs();
    day.periods = recorder_->dayPeriods(agentId.constData());
    day.figures.agentId.assign(agentId.constData());  // an agent not on record yet
    for (const AgentDayFigures& figures : recorder_->dayFigures()) {
        if (agentId == figures.agentId.c_str()) day.figures = figures;
    }
    day.agent = serverText_.toDisplay(day.figures.agentId.c_str()) + QLatin1Char(' ') +
                serverText_.toDisplay(day.figures.name.c_str());
    auto* window = new AgentDayWindow(
        dayTotals_ != nullptr ? *static_cast<QWidget*>(dayTotals_) : window_, tables_, day);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return *window;
}

std::unique_ptr<BoardHistory> startHistory(const HistorySources& sources) {
    return std::make_unique<HistoryShell>(sources);
}
