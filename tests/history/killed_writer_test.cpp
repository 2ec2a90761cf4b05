// SPDX-License-Identifier: MIT
// A board killed (SIGKILL) while it writes its record as fast as it can: the file must pass
// SQLite's integrity check every time, and no more than the last second may be lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "board/agent_record.h"
#include "history/history_recorder.h"
#include "history/history_test_store.h"
#include "history/shift_start.h"
#include "history/sqlite_history_store.h"
#include "support/temp_work_dir.h"

namespace {

constexpr int64_t kMostLostMs = 1000;
constexpr int kRounds = 3;
constexpr int kReportsBeforeKill = 6;
constexpr int64_t kReportEveryMs = 40;

// The child: records agent messages without a pause and, every few tens of milliseconds,
// tells the parent the receive time of the last one it handed to the record. Never returns.
[[noreturn]] void writeUntilKilled(int reportTo) {
    HistoryRecorder recorder(
        std::make_unique<SqliteHistoryStore>(), HistoryOptions{}, [](const char*) {},
        systemMilliseconds);
    recorder.start();
    recorder.recordLink(LinkEventKind::BoardStarted);
    recorder.recordLink(LinkEventKind::Live);
    AgentRecord record;
    record.agentname.assign("Writer");
    record.queues.assign("Q1;Q2;Q3");
    int64_t nextReport = 0;
    for (unsigned i = 0;; ++i) {
        recorder.waitForRoom(1);
        std::snprintf(record.agentid.text, sizeof record.agentid.text, "a%u", i % 400);
        record.modecode = static_cast<int32_t>(i % 3 == 0 ? kModeAcd : kModeReady);
        record.mode.assign(record.modecode == kModeAcd ? "ACD" : "READY");
        recorder.recordAgent(record);
        const int64_t now = systemMilliseconds();
        if (now >= nextReport) {
            nextReport = now + kReportEveryMs;
            if (write(reportTo, &now, sizeof now) != sizeof now) _exit(1);
        }
    }
}

// Kills the child by its process id however the round ends.
class Child {
  public:
    explicit Child(pid_t pid) : pid_(pid) {}
    ~Child() { killAndWait(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    void killAndWait() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_;
};

}  // namespace

TEST(KilledWriter, LeavesAnIntactFileMissingAtMostTheLastSecond) {
    TempWorkDir dir;
    int64_t rowsBefore = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipeEnds[0]);
            writeUntilKilled(pipeEnds[1]);
        }
        close(pipeEnds[1]);
        Child child(pid);
        int64_t lastHanded = 0;
        for (int reports = 0; reports < kReportsBeforeKill; ++reports) {
            ASSERT_EQ(read(pipeEnds[0], &lastHanded, sizeof lastHanded),
                      static_cast<ssize_t>(sizeof lastHanded));
        }
        child.killAndWait();
        close(pipeEnds[0]);

        RecordFileLook look(kHistoryFileName);
        EXPECT_EQ(look.text("PRAGMA integrity_check"), "ok");
        EXPECT_GE(look.number("SELECT max(received_ms) FROM agent_change"),
                  lastHanded - kMostLostMs);
        const int64_t rows = look.number("SELECT count(*) FROM agent_change");
        EXPECT_GT(rows, rowsBefore);
        rowsBefore = rows;
    }
}
