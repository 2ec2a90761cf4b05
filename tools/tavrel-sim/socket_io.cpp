// SPDX-License-Identifier: MIT
#include "tavrel-sim/socket_io.h"

#include <algorithm>
#include <thread>

#include "link/platform_socket.h"

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks at the stop request.
constexpr std::chrono::milliseconds kStopCheck{50};

// Waits in slices; Done when the socket is ready, TimedOut when `deadline` passed first.
IoResult waitFor(SocketHandle socket, SocketWait what, Clock::time_point deadline,
                 const std::atomic<bool>& stop) {
    while (!stop.load()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return IoResult::TimedOut;
        const auto slice = static_cast<int32_t>(std::min(left, kStopCheck).count());
        switch (waitForSocket(socket, what, slice)) {
            case SocketReadiness::Ready:
            case SocketReadiness::Exceptional:  // the next send or receive tells what it is
                return IoResult::Done;
            case SocketReadiness::TimedOut:
                break;
            case SocketReadiness::Failed:
                if (lastSocketError() != kSocketInterrupted) return IoResult::PeerGone;
                break;
        }
    }
    return IoResult::Stopped;
}

constexpr Clock::time_point kNever = Clock::time_point::max();

bool worthRetrying() {
    const int32_t error = lastSocketError();
    return error == kSocketWouldBlock || error == kSocketInterrupted;
}

// Moves `size` bytes, a `step` at a time (a send or a receive on the socket, which does not
// block, given how much is done and returning what it moved), whenever the socket is ready.
template <typename Step>
IoResult transferAll(SocketHandle socket, SocketWait what, Clock::time_point deadline,
                     std::size_t size, const std::atomic<bool>& stop, Step step) {
    std::size_t done = 0;
    while (done < size) {
        IoResult ready = waitFor(socket, what, deadline, stop);
        if (ready != IoResult::Done) return ready;
        int64_t moved = step(done);
        if (moved == 0) return IoResult::PeerGone;
        if (moved < 0) {
            if (worthRetrying()) continue;
            return IoResult::PeerGone;
        }
        done += static_cast<std::size_t>(moved);
    }
    return IoResult::Done;
}

}  // namespace

IoResult sendAll(SocketHandle socket, const unsigned char* data, std::size_t size,
                 const std::atomic<bool>& stop) {
    return transferAll(socket, SocketWait::Writable, kNever, size, stop, [&](std::size_t done) {
        return sendBytes(socket, data + done, size - done);
    });
}

IoResult receiveExact(SocketHandle socket, unsigned char* data, std::size_t size,
                      std::chrono::milliseconds timeout, const std::atomic<bool>& stop) {
    return transferAll(
        socket, SocketWait::Readable, Clock::now() + timeout, size, stop,
        [&](std::size_t done) { return receiveBytes(socket, data + done, size - done); });
}

bool pauseUntil(Clock::time_point when, const std::atomic<bool>& stop) {
    while (!stop.load()) {
        Clock::time_point now = Clock::now();
        if (now >= when) return true;
        std::this_thread::sleep_for(std::min<Clock::duration>(when - now, kStopCheck));
    }
    return false;
}

bool pauseFor(std::chrono::microseconds duration, const std::atomic<bool>& stop) {
    return pauseUntil(Clock::now() + duration, stop);
}

IoResult waitForPeerToLeave(SocketHandle socket, const std::atomic<bool>& stop) {
    unsigned char ignored[256];
    for (;;) {
        IoResult ready = waitFor(socket, SocketWait::Readable, kNever, stop);
        if (ready != IoResult::Done) return ready;
        int64_t received = receiveBytes(socket, ignored, sizeof ignored);
        if (received == 0) return IoResult::PeerGone;
        if (received < 0 && !worthRetrying()) return IoResult::PeerGone;
    }
}

SocketHandle acceptConnection(SocketHandle listener, const std::atomic<bool>& stop) {
    constexpr int32_t kAborted = 10053;  // the client gave up before it was accepted
    while (waitFor(listener, SocketWait::Readable, kNever, stop) == IoResult::Done) {
        SocketHandle connection = acceptFrom(listener);
        if (connection != kNoSocketHandle) {
            // Sends and receives never block: the waits above give way to a stop request.
            if (setSocketBlocking(connection, false)) return connection;
            closeSocketHandle(connection);
            return kNoSocketHandle;
        }
        if (!worthRetrying() && lastSocketError() != kAborted) return kNoSocketHandle;
    }
    return kNoSocketHandle;
}
