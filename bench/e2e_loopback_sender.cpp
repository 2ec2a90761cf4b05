// SPDX-License-Identifier: MIT
#include "e2e_loopback_sender.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "e2e_frame_sending.h"
#include "link/wire_protocol.h"

namespace {

// Both the wait for the board to connect and each read of its registration get this long.
constexpr int kAcceptWaitMs = 15000;
// sizeof counts the terminating NUL, so the frame is built from sizeof - 1 bytes.
constexpr char kRegistrationReply[] = "1003,ok";

bool readableWithin(int descriptor, int milliseconds) {
    pollfd wanted{descriptor, POLLIN, 0};
    // poll returns 1 only when this one descriptor has an event, 0 on timeout and -1 on error.
    return poll(&wanted, 1, milliseconds) == 1;
}

bool receiveExactly(int descriptor, unsigned char* out, std::size_t size) {
    std::size_t received = 0;
    while (received < size) {
        // The wait limit applies to each read, not to the whole frame.
        if (!readableWithin(descriptor, kAcceptWaitMs)) return false;
        const ssize_t got = recv(descriptor, out + received, size - received, 0);
        // 0 means the board closed the connection and a negative value is an error; either fails.
        if (got <= 0) return false;
        received += static_cast<std::size_t>(got);
    }
    return true;
}

// Blocks until the board closes its end (or the connection fails).
void waitForClose(int descriptor) {
    unsigned char sink[256];
    // Whatever the board sends is discarded; the loop ends when recv returns 0 on close or below 0
    // on error.
    while (recv(descriptor, sink, sizeof sink, 0) > 0) {
    }
}

}  // namespace

LoopbackSender::~LoopbackSender() {
    // The thread is joined before the listener is closed, since run reads listener_.
    join();
    if (listener_ >= 0) close(listener_);
}

bool LoopbackSender::listen() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname then reads back the one it chose.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 1) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return false;
    }
    port_ = ntohs(address.sin_port);
    return true;
}

void LoopbackSender::start(Traffic traffic) {
    // The lambda captures this, so the sender must outlive the thread; the destructor joins it.
    thread_ = std::thread([this, traffic = std::move(traffic)] { run(traffic); });
}

bool LoopbackSender::join() {
    if (thread_.joinable()) thread_.join();
    // join returns only after run has seen the board close its end.
    return sent_.load();
}

void LoopbackSender::run(const Traffic& traffic) {
    int descriptor = -1;
    if (!acceptRegistration(descriptor)) {
        std::fprintf(stderr, "sender: the board did not connect and register\n");
    } else if (!traffic(descriptor)) {
        // errno is the one left by the failing call inside the traffic.
        std::fprintf(stderr, "sender: sending failed: %s\n", std::strerror(errno));
    } else {
        sent_ = true;
    }
    // accept may have succeeded even when registration failed, so the connection is still drained
    // and closed.
    if (descriptor >= 0) {
        waitForClose(descriptor);
        close(descriptor);
    }
}

bool LoopbackSender::acceptRegistration(int& descriptor) {
    if (listener_ < 0 || !readableWithin(listener_, kAcceptWaitMs)) return false;
    descriptor = accept(listener_, nullptr, nullptr);
    if (descriptor < 0) return false;
    unsigned char registration[kRegistrationFrameSize];
    // The received frame must match kRegistrationFrame byte for byte, or the board is refused.
    if (!receiveExactly(descriptor, registration, sizeof registration) ||
        std::memcmp(registration, kRegistrationFrame, sizeof registration) != 0) {
        return false;
    }
    // Room for the header and the reply text; buildFrame returns the size it actually used.
    unsigned char reply[kFrameHeaderSize + sizeof kRegistrationReply];
    const std::size_t size =
        buildFrame(kRegistrationReply, sizeof kRegistrationReply - 1, reply, sizeof reply);
    return sendAll(descriptor, reply, size);
}
