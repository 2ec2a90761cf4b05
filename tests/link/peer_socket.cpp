// SPDX-License-Identifier: MIT
#include "link/peer_socket.h"

#include <chrono>

#include "link/platform_socket.h"

// Reads until `size` bytes have arrived or the time is up, with one deadline fixed at the start so
// the whole call, not each read, is bounded by `milliseconds`. Each pass recomputes the time left,
// waits that long for the socket to be readable, and retries the wait if it did not report Ready.
// A receive of zero (the peer ended the stream) or below zero (an error) fails at once; otherwise
// the count moves `received` on so the next read fills the rest.
bool receiveExactly(SocketHandle socket, char* into, std::size_t size, int32_t milliseconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    std::size_t received = 0;
    while (received < size) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        if (waitForSocket(socket, SocketWait::Readable, static_cast<int32_t>(left)) !=
            SocketReadiness::Ready) {
            continue;
        }
        const int64_t count = receiveBytes(socket, into + received, size - received);
        if (count <= 0) return false;
        received += static_cast<std::size_t>(count);
    }
    return true;
}
