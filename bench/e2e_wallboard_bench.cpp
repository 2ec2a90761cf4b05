// SPDX-License-Identifier: MIT
// The board with the wallboard watched: a steady 50,000 agent messages a second through the
// shown main window, as e2e_throughput_bench's steady run, three times with fresh windows:
// without -web, with -web and no viewer, and with -web and 50 viewers reading the live feed
// on a thread of their own. The board's own figures side by side (rate, catching up with the
// sender, a queued call answered, window thread CPU per message); then what the viewers cost
// and take: window thread CPU per viewer and bytes and messages a second per viewer.
//
// Usage: e2e_wallboard_bench [viewers, 50 by default]

#include <QApplication>
#include <QTcpServer>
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
constexpr std::size_t kSteadyChanges = 200000;  // four seconds at the steady rate
constexpr int kDefaultViewers = 50;
constexpr auto kTimeLimit = std::chrono::seconds(120);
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

void printRow(const char* label, const BoardFigures& figures) {
    std::printf("  %-28s %10.0f msg/s %8.1f ms %8.1f ms %8.2f us\n", label, figures.rate,
                figures.catchUpMs, figures.answerP99Ms, figures.windowCpuUs);
}

}  // namespace

int main(int argc, char** argv) {
    preferOffscreenPlatform();
    Watchdog watchdog(kTimeLimit);
    const int viewers = viewersFrom(argc, argv);
    QApplication application(argc, argv);
    const std::string web = "-web" + std::to_string(freePort());
    BoardFigures plain;
    BoardFigures served;
    BoardFigures watched;
    if (!measure(nullptr, 0, plain) || !measure(web.c_str(), 0, served) ||
        !measure(web.c_str(), viewers, watched)) {
        return 1;
    }
    std::printf("steady 50,000 messages/s through the shown main window, colours on\n");
    std::printf("  %-28s %16s %11s %11s %11s\n", "", "handled", "catch-up", "answer p99",
                "window CPU/msg");
    printRow("without -web", plain);
    printRow("-web, no viewer", served);
    const std::string watchedLabel = "-web, " + std::to_string(viewers) + " viewers";
    printRow(watchedLabel.c_str(), watched);
    std::printf("\n");
    printFigure("handled rate with viewers, below without",
                (plain.rate - watched.rate) / plain.rate * 100, "%", Aim::Below,
                kAimWithinShare * 100);
    printFigure("window CPU per message with viewers, above without",
                (watched.windowCpuUs - plain.windowCpuUs) / plain.windowCpuUs * 100, "%",
                Aim::Below, kAimWithinShare * 100);
    printInfo("queued call answered, p99, with viewers", watched.answerP99Ms, "ms");
    printInfo(
        "window thread CPU per viewer",
        (watched.windowCpuSeconds - served.windowCpuSeconds) / watched.seconds / viewers * 100,
        "% of a core");
    printInfo("bytes per second per viewer", watched.viewerBytes / watched.seconds, "B/s");
    printInfo("messages per second per viewer", watched.viewerMessages / watched.seconds, "msg/s");
    return 0;
}
