// SPDX-License-Identifier: MIT
#include "loopback_client.h"

#include <cstring>

#include "link/platform_socket.h"
#include "link/wire_protocol.h"

namespace {

// Limit on each wait for the socket to become readable. A silent server makes receive give -1
// after ten seconds instead of blocking the test.
constexpr int32_t kReceiveTimeoutMs = 10000;

// true when a receive on `socket` has something to give (bytes or the end) within
// `milliseconds`; a wait that a signal cuts short goes on.
bool readableWithin(SocketHandle socket, int32_t milliseconds) {
    SocketReadiness readiness;
    do {
        // Each retry after an interruption waits the full `milliseconds` again, so a run of
        // interruptions can stretch the total wait.
        readiness = waitForSocket(socket, SocketWait::Readable, milliseconds);
    } while (readiness == SocketReadiness::Failed && lastSocketError() == kSocketInterrupted);
    return readiness == SocketReadiness::Ready;
}

// The caller must ensure kFrameHeaderSize bytes lie past `at`: splitFrames checks this first, and
// readFrame passes a string of exactly that size. checkFrameHeader fills bodyLength and returns 0
// for a valid header.
bool readHeader(const std::string& bytes, std::size_t at, std::size_t& bodyLength) {
    unsigned char header[kFrameHeaderSize];
    std::memcpy(header, bytes.data() + at, kFrameHeaderSize);
    return checkFrameHeader(header, bodyLength) == 0;
}

}  // namespace

LoopbackClient::LoopbackClient(uint16_t port) {
    socket_ = openStreamSocket();
    // A failed connect closes the socket, so connected() reports false, just as when no socket
    // could be opened.
    if (socket_ != kNoSocketHandle && startConnect(socket_, loopbackAddress(), port) != 0) close();
}

LoopbackClient::~LoopbackClient() {
    close();
}

void LoopbackClient::close() {
    closeSocketHandle(socket_);
    // Resetting the handle means a later close, such as the destructor's after an explicit close,
    // gets kNoSocketHandle rather than the old handle.
    socket_ = kNoSocketHandle;
}

bool LoopbackClient::send(const std::string& bytes) {
    // A short write or an error both give false, since the result must equal the whole size.
    return sendBytes(socket_, bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size());
}

bool LoopbackClient::sendRegistration() {
    return send(
        std::string(reinterpret_cast<const char*>(kRegistrationFrame), kRegistrationFrameSize));
}

std::string LoopbackClient::readToEnd() {
    std::string all;
    char buffer[65536];
    for (;;) {
        int64_t got = receive(buffer, sizeof buffer);
        // Both the end of the stream (0) and an error or time-out (-1) stop here, returning what
        // came so far.
        if (got <= 0) return all;
        all.append(buffer, static_cast<std::size_t>(got));
    }
}

int64_t LoopbackClient::receive(char* into, std::size_t capacity) {
    return readableWithin(socket_, kReceiveTimeoutMs) ? receiveBytes(socket_, into, capacity) : -1;
}

bool LoopbackClient::readExact(char* data, std::size_t size) {
    while (size > 0) {
        int64_t got = receive(data, size);
        // Ending or timing out partway gives false, with `data` holding only part of what was
        // asked for.
        if (got <= 0) return false;
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool LoopbackClient::readFrame(std::string& body) {
    std::string header(kFrameHeaderSize, '\0');
    std::size_t bodyLength = 0;
    // The header is checked only once all of its bytes have arrived.
    if (!readExact(header.data(), header.size()) || !readHeader(header, 0, bodyLength)) {
        return false;
    }
    // A zero length gives an empty body, and readExact then returns true at once.
    body.assign(bodyLength, '\0');
    return readExact(body.data(), bodyLength);
}

bool LoopbackClient::closesWithin(std::chrono::milliseconds wait) {
    char byte;
    // A byte that arrives instead of the end makes receiveBytes return 1 and the result false;
    // that byte is consumed.
    return readableWithin(socket_, static_cast<int32_t>(wait.count())) &&
           receiveBytes(socket_, &byte, 1) == 0;
}

bool splitFrames(const std::string& stream, std::vector<std::string>& bodies) {
    std::size_t at = 0;
    while (at < stream.size()) {
        std::size_t bodyLength = 0;
        // The checks run in order: room for a header, a valid header, then the whole body present.
        // The first check keeps the later subtraction from wrapping.
        if (stream.size() - at < kFrameHeaderSize || !readHeader(stream, at, bodyLength) ||
            stream.size() - at - kFrameHeaderSize < bodyLength) {
            return false;
        }
        // Bodies already appended stay in the vector on failure; leadingFrames counts on this.
        bodies.push_back(stream.substr(at + kFrameHeaderSize, bodyLength));
        at += kFrameHeaderSize + bodyLength;
    }
    return true;
}

std::string frameOf(const std::string& body) {
    unsigned char frame[kMaxFrameSize];
    std::size_t size = buildFrame(body.data(), body.size(), frame, sizeof frame);
    return std::string(reinterpret_cast<const char*>(frame), size);
}
