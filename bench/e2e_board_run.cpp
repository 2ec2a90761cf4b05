// SPDX-License-Identifier: MIT
#include "e2e_board_run.h"

#include <sys/resource.h>

#include <cstdio>
#include <ctime>

#include "app/grid/msflexgrid1.h"
#include "e2e_figures.h"

namespace {

// Counts only the calling thread's CPU time, unlike cpuOfProcess.
double cpuOfThisThread() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// User plus system time of all the process's threads, at microsecond resolution.
double cpuOfProcess() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

// Members start in declaration order, so sender_.listen() has run before board_ reads
// sender_.port(). sendTimes_ holds one slot per message.
BoardRun::BoardRun(const std::vector<AgentMessage>& messages, const SendPace& pace,
                   const char* extraSwitch)
    : frames_(framesOf(messages)),
      pace_(pace),
      sendTimes_(messages.size()),
      listening_(sender_.listen()),
      board_(sender_.port(), extraSwitch) {}

bool BoardRun::run() {
    if (!listening_) {
        std::fprintf(stderr, "no loopback port to listen on\n");
        return false;
    }
    // Installed before the window is shown, so the count includes its first paints.
    board_.grid().viewport()->installEventFilter(&paints_);
    // The lambda stores the time after sendPaced returns into the atomic lastSent_, which
    // sendingSeconds reads.
    sender_.start([this](int descriptor) {
        const bool sent = sendPaced(descriptor, frames_, pace_, sendTimes_);
        lastSent_ = monotonicNanos();
        return sent;
    });
    // The registration reply comes first, then the messages.
    HandOverWatch watch(board_.dialog(), 1 + static_cast<int64_t>(frames_.ends.size()),
                        [this] { finish(); });
    // The baselines are taken after the window is built, so showing and starting the window count
    // toward the CPU figures.
    windowCpu_ = cpuOfThisThread();
    processCpu_ = cpuOfProcess();
    if (!board_.showAndStart()) {
        std::fprintf(stderr, "the window was never shown\n");
        return false;
    }
    // Returns when finish calls quit.
    loop_.exec();
    if (watch.linkReports() > 0) {
        std::fprintf(stderr, "the link failed after %lld of %zu messages\n",
                     static_cast<long long>(watch.bodies() - 1), frames_.ends.size());
        return false;
    }
    return true;
}

// Turns the baselines taken in run into CPU seconds spent since then.
void BoardRun::finish() {
    handled_ = monotonicNanos();
    windowCpu_ = cpuOfThisThread() - windowCpu_;
    processCpu_ = cpuOfProcess() - processCpu_;
    loop_.quit();
}

// firstSent is 0 when there were no messages.
double BoardRun::seconds() const {
    return static_cast<double>(handled_ - firstSent()) * 1e-9;
}

double BoardRun::sendingSeconds() const {
    return static_cast<double>(lastSent_.load() - firstSent()) * 1e-9;
}
