// SPDX-License-Identifier: MIT
// The board with the wallboard watched: a steady 50,000 agent messages a second through the
// shown main window, as e2e_throughput_bench's steady run, with fresh windows: without -web,
// with -web and no viewer, and with -web and 50 viewers reading the live feed on a thread of
// their own. The three take turns for five rounds, so that neither the order nor a passing
// load favours one of them, and each figure is the median of its five runs. The board's own
// figures side by side (rate, catching up with the sender, a queued call answered, window
// thread CPU per message); then what the viewers cost and take: window thread CPU per viewer
// and bytes and messages a second per viewer.
//
// Usage: e2e_wallboard_bench [viewers, 50 by default]

#include <QApplication>
#include <QTcpServer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "e2e_agent_traffic.h"
#include "e2e_board_run.h"
#include "e2e_figures.h"
#include "e2e_responsiveness_probe.h"
#include "e2e_viewer_crowd.h"
#include "e2e_watchdog.h"
#include "shown_agent_grid.h"

namespace {

constexpr double kSteadyRate = 50000;
constexpr std::size_t kSteadyChanges = 400000;  // eight seconds at the steady rate
constexpr int kDefaultViewers = 50;
constexpr int kRounds = 5;
constexpr auto kTimeLimit = std::chrono::seconds(300);
constexpr auto kProbeInterval = std::chrono::milliseconds(10);
constexpr double kAimWithinShare = 0.10;  // the board's figures within 10 % of those unwatched

struct BoardFigures {
    double rate = 0;
    double catchUpMs = 0;
    double answerP99Ms = 0;
    double windowCpuUs = 0;       // per message
    double windowCpuSeconds = 0;  // the whole run
    double seconds = 0;
    double viewerBytes = 0;
    double viewerMessages = 0;
};

int viewersFrom(int argc, char** argv) {
    if (argc < 2) return kDefaultViewers;
    const int value = std::atoi(argv[1]);
    return value > 0 ? value : kDefaultViewers;
}

uint16_t freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// One steady run; `web` the -web switch or nullptr, `viewers` how many watch.
bool measure(const char* web, int viewers, BoardFigures& figures) {
    std::vector<AgentMessage> messages = firstReports();
    const std::vector<AgentMessage> more = stateChanges(kSteadyChanges, kBoardAgents);
    messages.insert(messages.end(), more.begin(), more.end());
    BoardRun run(messages, {kBoardAgents, kSteadyRate}, web);
    std::unique_ptr<ViewerCrowd> crowd;
    if (viewers > 0) {
        const QUrl url(QStringLiteral("ws://127.0.0.1:%1/live").arg(QString::fromLatin1(web + 4)));
        crowd = std::make_unique<ViewerCrowd>(url, viewers);
        if (!crowd->waitUntilAllLive()) {
            std::fprintf(stderr, "the viewers did not all get their snapshot\n");
            return false;
        }
    }
    ResponsivenessProbe probe(run.board().dialog(), kProbeInterval);
    const double bytesBefore = crowd ? static_cast<double>(crowd->bytes()) : 0;
    const double messagesBefore = crowd ? static_cast<double>(crowd->messages()) : 0;
    if (!run.run()) return false;
    probe.stop();
    figures.seconds = run.seconds();
    figures.rate = static_cast<double>(messages.size()) / run.seconds();
    figures.catchUpMs = (run.seconds() - run.sendingSeconds()) * 1e3;
    figures.answerP99Ms = percentile(probe.delaysMs(run.firstSent(), run.lastHandled()), 0.99);
    figures.windowCpuSeconds = run.windowCpuSeconds();
    figures.windowCpuUs = run.windowCpuSeconds() / static_cast<double>(messages.size()) * 1e6;
    if (crowd) {
        figures.viewerBytes = (static_cast<double>(crowd->bytes()) - bytesBefore) / viewers;
        figures.viewerMessages =
            (static_cast<double>(crowd->messages()) - messagesBefore) / viewers;
    }
    return true;
}

// Each figure the median of the rounds' figures, on its own.
BoardFigures medianOf(const std::vector<BoardFigures>& rounds) {
    const auto median = [&rounds](double BoardFigures::*field) {
        std::vector<double> values;
        for (const BoardFigures& round : rounds) values.push_back(round.*field);
        return percentile(values, 0.5);
    };
    BoardFigures figures;
    for (double BoardFigures::*field :
         {&BoardFigures::rate, &BoardFigures::catchUpMs, &BoardFigures::answerP99Ms,
          &BoardFigures::windowCpuUs, &BoardFigures::windowCpuSeconds, &BoardFigures::seconds,
          &BoardFigures::viewerBytes, &BoardFigures::viewerMessages}) {
        figures.*field = median(field);
    }
    return figures;
}

// The median figures, and the lowest and highest window CPU per message of the rounds.
void printRow(const char* label, const std::vector<BoardFigures>& rounds) {
    const BoardFigures figures = medianOf(rounds);
    double lowest = figures.windowCpuUs;
    double highest = figures.windowCpuUs;
    for (const BoardFigures& round : rounds) {
        lowest = std::min(lowest, round.windowCpuUs);
        highest = std::max(highest, round.windowCpuUs);
    }
    std::printf("  %-22s %8.0f msg/s %6.1f ms %7.1f ms %7.2f us  %5.2f-%.2f us\n", label,
                figures.rate, figures.catchUpMs, figures.answerP99Ms, figures.windowCpuUs, lowest,
                highest);
}

}  // namespace

int main(int argc, char** argv) {
    preferOffscreenPlatform();
    Watchdog watchdog(kTimeLimit);
    const int viewers = viewersFrom(argc, argv);
    QApplication application(argc, argv);
    const std::string web = "-web" + std::to_string(freePort());
    std::vector<BoardFigures> plainRuns(kRounds), servedRuns(kRounds), watchedRuns(kRounds);
    for (int round = 0; round < kRounds; ++round) {
        if (!measure(nullptr, 0, plainRuns[round]) || !measure(web.c_str(), 0, servedRuns[round]) ||
            !measure(web.c_str(), viewers, watchedRuns[round])) {
            return 1;
        }
    }
    const BoardFigures plain = medianOf(plainRuns);
    const BoardFigures served = medianOf(servedRuns);
    const BoardFigures watched = medianOf(watchedRuns);
    std::printf(
        "steady 50,000 messages/s through the shown main window, colours on,\n"
        "median of %d rounds\n",
        kRounds);
    std::printf("  %-22s %14s %9s %10s %10s  %s\n", "", "handled", "catch-up", "answer p99",
                "CPU/msg", "its range");
    printRow("without -web", plainRuns);
    printRow("-web, no viewer", servedRuns);
    const std::string watchedLabel = "-web, " + std::to_string(viewers) + " viewers";
    printRow(watchedLabel.c_str(), watchedRuns);
    std::printf("\n");
    printFigure("handled rate with viewers, below without",
                (plain.rate - watched.rate) / plain.rate * 100, "%", Aim::Below,
                kAimWithinShare * 100);
    printFigure("queued call answered, p99, with viewers, above without",
                (watched.answerP99Ms - plain.answerP99Ms) / plain.answerP99Ms * 100, "%",
                Aim::Below, kAimWithinShare * 100);
    printInfo("window CPU per message with viewers, above without",
              (watched.windowCpuUs - plain.windowCpuUs) / plain.windowCpuUs * 100, "%");
    printInfo(
        "window thread CPU per viewer",
        (watched.windowCpuSeconds - served.windowCpuSeconds) / watched.seconds / viewers * 100,
        "% of a core");
    printInfo("bytes per second per viewer", watched.viewerBytes / watched.seconds, "B/s");
    printInfo("messages per second per viewer", watched.viewerMessages / watched.seconds, "msg/s");
    return 0;
}
