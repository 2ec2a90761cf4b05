// SPDX-License-Identifier: MIT
#include <csignal>

#include "tavrel-sim/stop_request.h"

namespace {

std::atomic<bool>* stopFlag = nullptr;
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void requestStop(int) {
    stopFlag->store(true);
}

}  // namespace

void installStopRequest(std::atomic<bool>& requested) {
    // Stored before the handlers go in, so an early signal finds the flag set.
    stopFlag = &requested;
    // Zeroed flags leave out SA_RESTART, so calls the signal interrupts return an interrupt error.
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
