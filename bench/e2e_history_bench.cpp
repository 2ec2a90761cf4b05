// SPDX-License-Identifier: MIT
// The shown main window with and without -history, side by side, against a loopback sender:
// a steady 50,000 agent messages a second (the window thread's CPU per message, which the
// record must barely raise), then a flood as fast as the socket takes them (the rate the
// board and its writer keep up with, nothing lost, memory bounded). Each run has a fresh
// window, connection and record file, in a scratch working directory.
//
// Usage: e2e_history_bench [state changes in the flood, 1000000 by default]

#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "e2e_agent_traffic.h"
#include "e2e_board_run.h"
#include "e2e_figures.h"
#include "e2e_memory_watch.h"
#include "e2e_scratch_dir.h"
#include "e2e_watchdog.h"
#include "shown_agent_grid.h"

namespace {

constexpr double kSteadyRate = 50000;
constexpr std::size_t kSteadyChanges = 200000;
constexpr int kSteadyRounds = 3;
constexpr std::size_t kDefaultFloodChanges = 1000000;
constexpr auto kTimeLimit = std::chrono::seconds(240);
constexpr auto kMemoryInterval = std::chrono::milliseconds(10);
constexpr double kAimCpuRatio = 1.1;
constexpr double kAimFloodRate = 250000;
constexpr double kAimMemoryGrowthMb = 40;

struct Figures {
    bool ok = false;
    double rate = 0;
    double windowCpuUs = 0;
    double memoryGrowthMb = 0;
    int rowsWrong = 0;
};

Figures runOnce(std::size_t changes, double pace, const char* extraSwitch) {
    std::vector<AgentMessage> messages = firstReports();
    const std::vector<AgentMessage> more = stateChanges(changes, kBoardAgents);
    messages.insert(messages.end(), more.begin(), more.end());
    ScratchDir scratch;  // the record file of this run
    if (scratch.path().empty() || chdir(scratch.path().c_str()) != 0) return {};
    Figures figures;
    {
        BoardRun run(messages, {kBoardAgents, pace}, extraSwitch);
        const double before = residentMegabytes();
        MemoryWatch memory(kMemoryInterval);
        figures.ok = run.run();
        memory.stop();
        const double count = static_cast<double>(messages.size());
        figures.rate = count / run.seconds();
        figures.windowCpuUs = run.windowCpuSeconds() / count * 1e6;
        figures.memoryGrowthMb = memory.peakMegabytes() - before;
        figures.rowsWrong = run.board().rowsNotShowing(lastOfEachAgent(messages));
    }
    if (chdir("/") != 0) return {};
    return figures;
}

// The run with the median window time; not ok if any run failed.
Figures medianRun(Figures (&runs)[kSteadyRounds]) {
    bool allOk = true;
    for (const Figures& run : runs) allOk = allOk && run.ok;
    std::sort(std::begin(runs), std::end(runs),
              [](const Figures& a, const Figures& b) { return a.windowCpuUs < b.windowCpuUs; });
    Figures median = runs[kSteadyRounds / 2];
    median.ok = allOk;
    return median;
}

void printSideBySide(const char* title, const Figures& without, const Figures& with) {
    std::printf("\n%s\n", title);
    printInfo("  without -history: messages per second", without.rate, "msg/s");
    printInfo("  with -history:    messages per second", with.rate, "msg/s");
    printInfo("  without -history: window thread CPU per message", without.windowCpuUs, "us");
    printInfo("  with -history:    window thread CPU per message", with.windowCpuUs, "us");
    printInfo("  without -history: resident memory growth", without.memoryGrowthMb, "MB");
    printInfo("  with -history:    resident memory growth", with.memoryGrowthMb, "MB");
    printFigure("  rows not showing the last message, with -history", with.rowsWrong, "rows",
                Aim::Below, 1);
}

}  // namespace

int main(int argc, char** argv) {
    preferOffscreenPlatform();
    Watchdog watchdog(kTimeLimit);
    const long asked = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
    const std::size_t floodChanges =
        asked > 0 ? static_cast<std::size_t>(asked) : kDefaultFloodChanges;
    QApplication application(argc, argv);
    std::printf("the shown main window without and with -history, loopback, colours on\n");

    // One run each varies by more than the record costs on two shared cores: the two take
    // turns, and the runs with the median window time stand for each.
    Figures steadyWithoutRuns[kSteadyRounds];
    Figures steadyWithRuns[kSteadyRounds];
    for (int round = 0; round < kSteadyRounds; ++round) {
        steadyWithoutRuns[round] = runOnce(kSteadyChanges, kSteadyRate, nullptr);
        steadyWithRuns[round] = runOnce(kSteadyChanges, kSteadyRate, "-history");
    }
    const Figures steadyWithout = medianRun(steadyWithoutRuns);
    const Figures steadyWith = medianRun(steadyWithRuns);
    printSideBySide("steady 50,000 messages/s (the median of three runs each)", steadyWithout,
                    steadyWith);
    printFigure("  window thread CPU per message, with / without",
                steadyWith.windowCpuUs / steadyWithout.windowCpuUs, "x", Aim::Below, kAimCpuRatio);

    const Figures floodWithout = runOnce(floodChanges, 0, nullptr);
    const Figures floodWith = runOnce(floodChanges, 0, "-history");
    printSideBySide("flood, as fast as the socket takes them", floodWithout, floodWith);
    printFigure("  messages per second with -history", floodWith.rate, "msg/s", Aim::AtLeast,
                kAimFloodRate);
    printFigure("  resident memory growth with -history", floodWith.memoryGrowthMb, "MB",
                Aim::Below, kAimMemoryGrowthMb);
    return steadyWithout.ok && steadyWith.ok && floodWithout.ok && floodWith.ok ? 0 : 1;
}
