// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include "app/history_start.h"
#include "history/history_recorder.h"
#include "link/link_observer.h"

class AgentDayWindow;
class DayTotalsWindow;

// -history on the window's side: hears the link as one of its observers and hands every
// applied agent message and every change of the link to the recorder; tells the status line
// and the debug log what goes wrong with the record; offers "Day totals" in the window's
// context menu. The composition owns it, and it goes before the window and the link.
class HistoryShell final : public QObject, public BoardHistory, private LinkObserver {
  public:
    explicit HistoryShell(const HistorySources& sources);
    // The recorder writes what waits and stops; the reader no longer waits for it.
    ~HistoryShell() override;
    HistoryShell(const HistoryShell&) = delete;
    HistoryShell& operator=(const HistoryShell&) = delete;

    void tick() override { recorder_->tick(); }
    std::string dayJson() override;
    void openAgentDay(const char* agentId) override { showAgentDay(QByteArray(agentId)); }
    HistoryRecorder& recorder() { return *recorder_; }
    // The context menu's "Day totals": the window, made once and raised after.
    DayTotalsWindow& showDayTotals();
    // Enter or a double-click in the day totals, the grid or the tiles: the agent's day, in a
    // window of its own.
    AgentDayWindow& showAgentDay(const QByteArray& agentId);

  private:
    void linkStarted() override;
    void registrationAccepted() override { recorder_->recordLink(LinkEventKind::Live); }
    void registrationRefused() override { lose(); }
    void linkLost() override { lose(); }
    void bodyReceived() override {}
    void agentApplied(const AgentRecord& record) override { recorder_->recordAgent(record); }
    void programEnding() override { recorder_->recordLink(LinkEventKind::BoardEnded); }
    void lose();
    // On the window thread: the status line, and the debug log with -debug.
    void tell(const QString& text);
    void addMenuEntry();

    QDialog& window_;
    MessageSink& messages_;
    const DebugLog& log_;
    const BoardSettings& settings_;
    const ServerText& serverText_;
    const OptionTables& tables_;
    std::shared_ptr<HistoryRecorder> recorder_;
    bool lost_ = false;
    QPointer<DayTotalsWindow> dayTotals_;
};
