// SPDX-License-Identifier: MIT
// The shown main window at 1920x1080 as today's fitted grid and as tiles with the queue panel
// below them, side by side, against a loopback sender at a steady 50,000 agent messages a
// second: the window thread's CPU per message (the tiles repaint, the panel counts each
// refresh) and the memory each window holds once its run is over. Each run has a fresh window
// and connection. A short run of the grid first leaves Qt's own start-up costs behind, which
// today's grid would bear as well; whatever the tiles take for the first time stays theirs.
// The memory is the heap in use (glibc's count), which, unlike the resident size, does not
// depend on whether a run found the heap an earlier run freed.
//
// Usage: e2e_tiles_queues_bench [state changes in each run, 200000 by default]

#include <malloc.h>

#include <QAction>
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/queue_view_options.h"
#include "e2e_agent_traffic.h"
#include "e2e_board_run.h"
#include "e2e_figures.h"
#include "e2e_memory_watch.h"
#include "e2e_watchdog.h"
#include "shown_agent_grid.h"

namespace {

constexpr double kSteadyRate = 50000;
constexpr std::size_t kDefaultChanges = 200000;  // four seconds at the steady rate
constexpr std::size_t kWarmUpChanges = 20000;
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr auto kTimeLimit = std::chrono::seconds(240);
constexpr auto kMemoryInterval = std::chrono::milliseconds(10);
constexpr double kAimCpuRatio = 1.3;
constexpr double kAimMemoryMb = 5;

struct TilesRunFigures {
    bool ok = false;
    double windowCpuUs = 0;
    double heapMb = 0;      // the heap in use with the window after its run, over that before
    double residentMb = 0;  // the resident size at the run's peak, over that before
    int rowsWrong = 0;
};

double heapInUseMegabytes() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

TilesRunFigures runAt1080p(std::size_t changes, bool tilesAndQueues) {
    std::vector<AgentMessage> messages = firstReports();
    const std::vector<AgentMessage> more = stateChanges(changes, kBoardAgents);
    messages.insert(messages.end(), more.begin(), more.end());
    TilesRunFigures figures;
    const double heapBefore = heapInUseMegabytes();
    const double residentBefore = residentMegabytes();
    BoardRun run(messages, {kBoardAgents, kSteadyRate}, tilesAndQueues ? "-tiles" : "-fit");
    CBrevixDlg& window = run.board().dialog();
    window.resize(kScreenWidth, kScreenHeight);
    if (tilesAndQueues) window.core().queueView().panelAction()->trigger();
    MemoryWatch memory(kMemoryInterval);
    figures.ok = run.run();
    memory.stop();
    figures.windowCpuUs = run.windowCpuSeconds() / static_cast<double>(messages.size()) * 1e6;
    figures.heapMb = heapInUseMegabytes() - heapBefore;
    figures.residentMb = memory.peakMegabytes() - residentBefore;
    figures.rowsWrong = run.board().rowsNotShowing(lastOfEachAgent(messages));
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    preferOffscreenPlatform();
    Watchdog watchdog(kTimeLimit);
    const long asked = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
    const std::size_t changes = asked > 0 ? static_cast<std::size_t>(asked) : kDefaultChanges;
    QApplication application(argc, argv);
    std::printf(
        "the shown main window at %dx%d, 400 agents, steady 50,000 messages/s, loopback,"
        " colours on\n",
        kScreenWidth, kScreenHeight);

    const bool warm = runAt1080p(kWarmUpChanges, false).ok;
    const TilesRunFigures grid = runAt1080p(changes, false);
    const TilesRunFigures tiles = runAt1080p(changes, true);
    printInfo("  grid (-fit):              window thread CPU per message", grid.windowCpuUs, "us");
    printInfo("  tiles and queue panel:    window thread CPU per message", tiles.windowCpuUs, "us");
    printInfo("  grid (-fit):              heap in use after the run", grid.heapMb, "MB");
    printInfo("  tiles and queue panel:    heap in use after the run", tiles.heapMb, "MB");
    printInfo("  grid (-fit):              resident growth at the peak", grid.residentMb, "MB");
    printInfo("  tiles and queue panel:    resident growth at the peak", tiles.residentMb, "MB");
    printFigure("  window thread CPU per message, tiles and queues / grid",
                tiles.windowCpuUs / grid.windowCpuUs, "x", Aim::Below, kAimCpuRatio);
    printFigure("  heap in use, tiles and queues over grid", tiles.heapMb - grid.heapMb, "MB",
                Aim::Below, kAimMemoryMb);
    printFigure("  rows not showing the last message, tiles and queues", tiles.rowsWrong, "rows",
                Aim::Below, 1);
    return warm && grid.ok && tiles.ok ? 0 : 1;
}
