// SPDX-License-Identifier: MIT
#include "link/socket_reading.h"

#include <algorithm>
#include <chrono>
#include <climits>

#include "link/platform_socket.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// Whole milliseconds to the deadline, cut down by duration_cast and clamped to 0..INT32_MAX: a
// deadline already past gives 0 rather than a negative time-out, and one 1.5 s ahead gives 1500.
int32_t millisecondsLeft(SteadyClock::time_point deadline) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    return static_cast<int32_t>(std::clamp<int64_t>(left.count(), 0, INT32_MAX));
}

// 4 when the error pending on the socket means the connection is lost, 28 otherwise.
LinkStatus exceptionalCondition(SocketHandle socket) {
    return statusOfSocketError(pendingSocketError(socket), kLinkSocketError);
}

}  // namespace

LinkStatus waitForReadable(SocketHandle socket, int32_t seconds) {
    // The deadline is fixed once, before the loop, so a wait cut short by an interruption resumes
    // with only the time left, not the full period again; a negative `seconds` counts as 0.
    const SteadyClock::time_point deadline =
        SteadyClock::now() + std::chrono::seconds(std::max(seconds, 0));
    for (;;) {
        switch (waitForSocket(socket, SocketWait::Readable, millisecondsLeft(deadline))) {
            case SocketReadiness::Ready:
                return kLinkOk;
            case SocketReadiness::Exceptional:
                // Urgent data is no readability: a receive would block past the time-out.
                return exceptionalCondition(socket);
            case SocketReadiness::TimedOut:
                return kLinkReadTimeout;
            case SocketReadiness::Failed:
                const int32_t error = lastSocketError();
                // An interrupted wait goes round again; any other failure goes through
                // statusOfSocketError, with kLinkWaitFailed as the fallback status.
                if (error != kSocketInterrupted) return statusOfSocketError(error, kLinkWaitFailed);
                break;
        }
    }
}

// One receive of up to `capacity` bytes; `received` is set only on success, a count of 0 means the
// peer closed the connection, and an interrupted receive is retried.
LinkStatus receiveSome(SocketHandle socket, void* into, std::size_t capacity,
                       std::size_t& received) {
    for (;;) {
        int64_t count = receiveBytes(socket, into, capacity);
        if (count > 0) {
            received = static_cast<std::size_t>(count);
            return kLinkOk;
        }
        if (count == 0) return kLinkDisconnected;
        const int32_t error = lastSocketError();
        if (error != kSocketInterrupted) return statusOfSocketError(error, kLinkSocketError);
    }
}
