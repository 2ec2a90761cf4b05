// SPDX-License-Identifier: MIT
// The history record (-history) on its own, no window: a shift of 400 agents over ten hours
// at two changes a minute each (480,000 agent messages) is written through the recorder as
// fast as it takes them, with the reader's wait for room in between as on the link; then a
// board started at the shift's end rebuilds the day from the file. Figures: messages per
// second the writer keeps up with, the rebuild time, and the file's size per agent-day.
//
// Usage: history_bench [agents, 400] [hours, 10]

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "board/agent_record.h"
#include "e2e_figures.h"
#include "e2e_scratch_dir.h"
#include "history/history_recorder.h"
#include "history/shift_start.h"
#include "history/sqlite_history_store.h"

namespace {

constexpr double kAimWriterPerSecond = 250000;
constexpr double kAimRebuildSeconds = 1.0;
constexpr int64_t kHourMs = 3'600'000;
constexpr int kChangesPerMinute = 2;
constexpr int32_t kShiftStartMinutes = 8 * 60;

// A call centre's round: ready, a call, after-call work, ready again, now and then a break.
constexpr struct {
    const char* text;
    int32_t code;
} kRound[] = {{"READY", kModeReady}, {"ACD", kModeAcd},          {"ACWIB", kModeAcwIb},
              {"READY", kModeReady}, {"ACD", kModeAcd},          {"ACWIB", kModeAcwIb},
              {"AUX", kModeAux6},    {"NOTREADY", kModeNotReady}};

long long fileBytes(const char* name) {
    struct stat status {};
    return stat(name, &status) == 0 ? static_cast<long long>(status.st_size) : 0;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int agents = argc > 1 ? std::atoi(argv[1]) : 400;
    const int hours = argc > 2 ? std::atoi(argv[2]) : 10;
    ScratchDir scratch;
    if (scratch.path().empty() || chdir(scratch.path().c_str()) != 0) return 1;

    // Yesterday's shift from 08:00, local time, so that the whole of it lies in the past.
    const int64_t yesterday = shiftStartBefore(systemMilliseconds(), 0) - 24 * kHourMs;
    const int64_t shiftStart = yesterday + kShiftStartMinutes * 60'000LL;
    const int64_t shiftEnd = shiftStart + hours * kHourMs;
    const long long messages = static_cast<long long>(agents) * hours * 60 * kChangesPerMinute;
    const int64_t stepMs = (shiftEnd - shiftStart) / messages;
    HistoryOptions options;
    options.shiftStartMinutes = kShiftStartMinutes;
    options.keepDays = 35;

    int64_t now = shiftStart;
    {
        HistoryRecorder recorder(
            std::make_unique<SqliteHistoryStore>(), options,
            [](const char* text) { std::printf("%s\n", text); }, [&now] { return now; });
        recorder.start();
        while (!recorder.ready()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        recorder.recordLink(LinkEventKind::BoardStarted);
        recorder.recordLink(LinkEventKind::Live);
        AgentRecord record;
        record.queues.assign("Sales;Support;Billing");
        record.extension.assign("4711");
        record.dnstate.assign("IDLE");
        const auto start = std::chrono::steady_clock::now();
        for (long long i = 0; i < messages; ++i) {
            const int agent = static_cast<int>(i % agents);
            const auto& mode = kRound[(i / agents) % std::size(kRound)];
            std::snprintf(record.agentid.text, sizeof record.agentid.text, "%d", 7000 + agent);
            std::snprintf(record.agentname.text, sizeof record.agentname.text, "Agent %d", agent);
            record.mode.assign(mode.text);
            record.modecode = mode.code;
            record.modetime = static_cast<uint32_t>(now / 1000);
            recorder.waitForRoom(1);
            recorder.recordAgent(record);
            now += stepMs;
        }
        now = shiftEnd;
        recorder.recordLink(LinkEventKind::BoardEnded);
        recorder.close();
        const double seconds = secondsSince(start);
        printFigure("writer, messages per second", static_cast<double>(messages) / seconds, "msg/s",
                    Aim::AtLeast, kAimWriterPerSecond);
        printInfo("  entries the ring turned away", static_cast<double>(recorder.missed()), "");
    }
    const long long bytes =
        fileBytes(kHistoryFileName) + fileBytes((std::string(kHistoryFileName) + "-wal").c_str());
    printInfo("file size", static_cast<double>(bytes) / 1e6, "MB");
    printInfo("  per agent-day", static_cast<double>(bytes) / agents / 1e3, "kB");

    now = shiftEnd + kHourMs;  // started again an hour after the shift's end
    HistoryRecorder again(
        std::make_unique<SqliteHistoryStore>(), options,
        [](const char* text) { std::printf("%s\n", text); }, [&now] { return now; });
    const auto start = std::chrono::steady_clock::now();
    again.start();
    while (!again.ready()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    const double rebuild = secondsSince(start);
    printFigure("day rebuilt at start-up", rebuild, "s", Aim::Below, kAimRebuildSeconds);
    const auto figures = again.dayFigures();
    long long calls = 0;
    for (const AgentDayFigures& agent : figures) calls += agent.calls;
    printInfo("  agents", static_cast<double>(figures.size()), "");
    printInfo("  calls in the day", static_cast<double>(calls), "");
    return 0;
}
