// SPDX-License-Identifier: MIT
// The day's totals of a board with -history against the simulator: a fast shift over two
// connections with the server down between them, then the board ended and a new one started
// on the same record. Its Day totals are compared with what the simulator's own log of what
// it sent, and when, comes to: calls (entries into ACD) exactly, times within the refresh.
#include <gtest/gtest.h>

#include <QAction>
#include <QDateTime>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "app/day_totals_window.h"
#include "app/dialog_template.h"
#include "simulated_board_test.h"

namespace {

constexpr int kAgents = 12;
constexpr int kPerConnection = 90;
constexpr int kTakenOfTheSecond = 40;  // the board ends while the second connection goes on
constexpr int64_t kRefreshMs = 1000;   // -timer1
constexpr const char* kSentLog = "sent.txt";

// The groups of modes the Day totals show, as the messages name the modes.
const std::map<std::string, std::string> kGroupOfMode = {
    {"READY", "Ready"},
    {"NOTREADY", "Not ready"},
    {"ACD", "ACD"},
    {"ACWIB", "After-call work"},
    {"ACWOB", "After-call work"},
    {"AUX6", "AUX"},
    {"AUX7", "AUX"},
    {"AUX8", "AUX"},
    {"AUX9", "AUX"},
    {"AUX10", "AUX"},
    {"AUX11", "AUX"},
    {"OUTBOUND-NR", "Other"},
    {"INBOUND-NR", "Other"},
};
const char* const kTimeColumns[] = {"Logged in",       "Ready", "Not ready", "ACD",
                                    "After-call work", "AUX",   "Other"};

struct ReckonedDay {
    std::map<std::string, int64_t> ms;  // by column caption, "Logged in" among them
    int calls = 0;
};

// An agent's day reckoned from the bodies as they were sent: the time between two messages
// goes to the mode of the first, only while a connection was registered; a connection ends
// with its last body. Every change into ACD is a call.
class DayReckoning {
  public:
    void connectionStarted(int64_t atMs) {
        endConnection();
        live_ = true;
        for (auto& [id, agent] : agents_) agent.fromMs = atMs;
    }
    void agentMessage(int64_t atMs, const std::string& id, const std::string& mode) {
        auto [place, added] = agents_.try_emplace(id);
        Agent& agent = place->second;
        if (!added) accrue(agent, atMs);
        agent.fromMs = atMs;
        if (mode == "ACD" && agent.mode != "ACD") ++agent.day.calls;
        agent.mode = mode;
        lastBodyMs_ = atMs;
    }
    void otherBody(int64_t atMs) { lastBodyMs_ = atMs; }
    // The board ended at `atMs`.
    std::map<std::string, ReckonedDay> endAt(int64_t atMs) {
        lastBodyMs_ = atMs;
        endConnection();
        std::map<std::string, ReckonedDay> days;
        for (auto& [id, agent] : agents_) days[id] = agent.day;
        return days;
    }

  private:
    struct Agent {
        std::string mode;
        int64_t fromMs = 0;
        ReckonedDay day;
    };

    void endConnection() {
        if (!live_) return;
        for (auto& [id, agent] : agents_) accrue(agent, lastBodyMs_);
        live_ = false;
    }
    void accrue(Agent& agent, int64_t untilMs) const {
        if (!live_ || untilMs <= agent.fromMs) return;
        const int64_t spell = untilMs - agent.fromMs;
        agent.fromMs = untilMs;
        if (agent.mode == "LOGGEDOUT") return;
        agent.day.ms["Logged in"] += spell;
        agent.day.ms[kGroupOfMode.at(agent.mode)] += spell;
    }

    std::map<std::string, Agent> agents_;
    bool live_ = false;
    int64_t lastBodyMs_ = 0;
};

// The first `count` lines of the simulator's log ("<ms> <body>"), reckoned up to `endMs`.
std::map<std::string, ReckonedDay> reckonFromSentLog(const std::string& log, int64_t count,
                                                     int64_t endMs) {
    DayReckoning reckoning;
    std::istringstream lines(log);
    std::string line;
    for (int64_t taken = 0; taken < count && std::getline(lines, line); ++taken) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t blank = line.find(' ');
        const int64_t atMs = std::stoll(line.substr(0, blank));
        std::vector<std::string> fields;
        std::istringstream body(line.substr(blank + 1));
        for (std::string field; std::getline(body, field, ',');) fields.push_back(field);
        if (fields.at(0) == "1003") {
            reckoning.connectionStarted(atMs);
        } else if (fields.at(0) == "1008") {
            reckoning.agentMessage(atMs, fields.at(1), fields.at(3));
        } else {
            reckoning.otherBody(atMs);
        }
    }
    return reckoning.endAt(endMs);
}

int64_t systemMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

int columnCaptioned(const QAbstractItemModel& rows, const char* caption) {
    for (int column = 0; column < rows.columnCount(); ++column) {
        if (rows.headerData(column, Qt::Horizontal).toString() == QLatin1String(caption))
            return column;
    }
    ADD_FAILURE() << "no column " << caption;
    return 0;
}

class DayTotalsE2e : public SimulatedBoardTest {
  protected:
    // The Day totals of the board now, by agent id.
    std::map<std::string, ReckonedDay> shownDays(DayTotalsWindow& totals) {
        totals.refill();
        const QAbstractItemModel& rows = *totals.table().model();
        std::map<std::string, ReckonedDay> days;
        for (int row = 0; row < rows.rowCount(); ++row) {
            ReckonedDay& day = days[rows.index(row, 0).data().toString().toStdString()];
            for (const char* caption : kTimeColumns) {
                const QModelIndex cell = rows.index(row, columnCaptioned(rows, caption));
                const int64_t ms = cell.data(DayTotalsWindow::kFigureRole).toLongLong();
                if (ms > 0) day.ms[caption] = ms;
            }
            day.calls = rows.index(row, columnCaptioned(rows, "Calls")).data().toInt();
        }
        return days;
    }
};

// Calls exactly; each time within the refresh of what the log gives, the time while the
// server was down counted for nothing.
void expectDaysAlike(const std::map<std::string, ReckonedDay>& shown,
                     const std::map<std::string, ReckonedDay>& reckoned) {
    ASSERT_EQ(shown.size(), reckoned.size());
    for (const auto& [id, day] : reckoned) {
        SCOPED_TRACE(id);
        ASSERT_EQ(shown.count(id), 1u);
        const ReckonedDay& board = shown.at(id);
        EXPECT_EQ(board.calls, day.calls);
        for (const char* caption : kTimeColumns) {
            const auto ms = [caption](const ReckonedDay& of) {
                const auto found = of.ms.find(caption);
                return found == of.ms.end() ? int64_t{0} : found->second;
            };
            EXPECT_NEAR(ms(board), ms(day), kRefreshMs) << caption;
        }
    }
}

TEST_F(DayTotalsE2e, AgreeWithTheSimulatorsLogOverAShiftWithTheServerDownAWhile) {
    // The shift begins well before now, so that no new day begins during the test.
    const QString shiftStart = QDateTime::currentDateTime().addSecs(-600).toString("hh:mm");
    workDir.write("Brevix.ini", "shiftstart=" + shiftStart.toStdString() + ";\n");
    ASSERT_NO_FATAL_FAILURE(startSimulator(
        {"--agents", std::to_string(kAgents), "--rate", "6", "--unknown-modes", "0",
         "--restart-after", std::to_string(kPerConnection), "--down-for", "1.5", "--connections",
         "2", "--variant", "5", "--sent-log", (workDir.path() / kSentLog).string()}));
    ASSERT_NO_FATAL_FAILURE(startBoard({"-history", "-reconnect"}));
    constexpr int64_t kEndAfter = kPerConnection + 1 + 1 + kTakenOfTheSecond;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return watch->serverBodiesTaken() >= kEndAfter; }, kTrafficLimitMs))
        << watch->serverBodiesTaken();
    EXPECT_TRUE(modals.shown.empty()) << testing::PrintToString(modals.texts());

    // The board ends: its record ends the day's time here.
    const int64_t endMs = systemMs();
    modals.answerWith(QMessageBox::Yes);
    findControl<QPushButton>(*window, kIdExit)->click();
    const int64_t taken = watch->serverBodiesTaken();
    watch.reset();
    window.reset();
    const std::map<std::string, ReckonedDay> reckoned =
        reckonFromSentLog(workDir.read(kSentLog), taken, endMs);
    ASSERT_EQ(reckoned.size(), std::size_t{kAgents});

    // A board started again (not connected) rebuilds the day from the record.
    window = makeWindow({"-history"});
    for (QAction* action : window->actions()) {
        if (action->text() == QLatin1String("Day totals")) action->trigger();
    }
    auto* totals = window->findChild<DayTotalsWindow*>();
    ASSERT_NE(totals, nullptr);
    // The record is rebuilt on the writer's thread.
    std::map<std::string, ReckonedDay> shown;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shown = shownDays(*totals);
            return shown.size() == reckoned.size();
        },
        kTrafficLimitMs));
    expectDaysAlike(shown, reckoned);
    int calls = 0;
    for (const auto& [id, day] : reckoned) calls += day.calls;
    EXPECT_GT(calls, kAgents / 2) << "a shift with calls";
}

}  // namespace
