// SPDX-License-Identifier: MIT
#include "link/socket_layer.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "link/name_lookup.h"
#include "link/platform_socket.h"
#include "link/socket_reading.h"
#include "link/wire_protocol.h"

namespace {

constexpr int kDottedNumbers = 4;
constexpr std::size_t kLocalNameSize = 31;  // the local name's room, terminator included

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool onlyDigitsAndDots(const char* host) {
    if (*host == '\0') return false;
    for (const char* p = host; *p != '\0'; ++p) {
        if (!isDigit(*p) && *p != '.') return false;
    }
    return true;
}

// Reads up to four dot-separated numbers from the start of `text`, as a scan with
// "%d.%d.%d.%d" does; values saturate instead of overflowing. Returns how many were read.
int readDottedNumbers(const char* text, int64_t (&numbers)[kDottedNumbers]) {
    int count = 0;
    const char* p = text;
    while (count < kDottedNumbers && isDigit(*p)) {
        int64_t value = 0;
        for (; isDigit(*p); ++p) {
            if (value <= 0xFFFFFFFF) value = value * 10 + (*p - '0');
        }
        numbers[count++] = value;
        if (count < kDottedNumbers && *p++ != '.') break;
    }
    return count;
}

LinkStatus dottedAddress(const int64_t (&numbers)[kDottedNumbers], uint32_t& address) {
    unsigned char bytes[kDottedNumbers];
    for (int i = 0; i < kDottedNumbers; ++i) {
        if (numbers[i] > 255) return kLinkBadAddress;
        bytes[i] = static_cast<unsigned char>(numbers[i]);
    }
    std::memcpy(&address, bytes, sizeof address);  // the order written is network order
    return kLinkOk;
}

// Looks at `cancelled` this often while the attempt lasts.
constexpr int32_t kCancelCheckMilliseconds = 50;

bool awaitConnected(SocketHandle socket, int32_t timeoutMilliseconds,
                    const std::atomic<bool>* cancelled) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(std::max(timeoutMilliseconds, 0));
    for (;;) {
        if (cancelled != nullptr && cancelled->load()) return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        const auto slice = static_cast<int32_t>(
            cancelled != nullptr ? std::min<int64_t>(left, kCancelCheckMilliseconds) : left);
        // A finished attempt shows as writable, or (Windows Sockets) as exceptional when it
        // failed; the pending error tells which.
        SocketReadiness outcome = waitForSocket(socket, SocketWait::Writable, slice);
        if (outcome == SocketReadiness::Ready || outcome == SocketReadiness::Exceptional) break;
        if (outcome == SocketReadiness::Failed && lastSocketError() != kSocketInterrupted)
            return false;
    }
    return pendingSocketError(socket) == 0;
}

// Connects without blocking so that an unreachable server cannot hold the window for the
// minutes the system's own attempt may take.
bool connectWithin(SocketHandle socket, uint32_t address, int32_t port, int32_t timeoutMilliseconds,
                   const std::atomic<bool>* cancelled) {
    if (!setSocketBlocking(socket, false)) return false;
    const int32_t started = startConnect(socket, address, static_cast<uint16_t>(port));
    if (started != 0) {
        if (started != kSocketInProgress && started != kSocketWouldBlock) return false;
        if (!awaitConnected(socket, timeoutMilliseconds, cancelled)) return false;
    }
    return setSocketBlocking(socket, true);
}

}  // namespace

bool so_startup() {
    return startSocketsAtLaunch();
}

int so_init() {
    return startSocketLibrary();
}

void so_release() {
    releaseSocketLibrary();
}

LinkStatus getipaddress(const char* host, uint32_t& address) {
    if (host == nullptr) {
        char localName[kLocalNameSize] = {};
        if (!localComputerName(localName, sizeof localName)) return kLinkNoLocalName;
        return lookUpWithin(resolveIPv4, localName, address, kResolveTimeoutMilliseconds);
    }
    if (onlyDigitsAndDots(host)) {
        int64_t numbers[kDottedNumbers] = {};
        if (readDottedNumbers(host, numbers) == kDottedNumbers)
            return dottedAddress(numbers, address);
    }
    return lookUpWithin(resolveIPv4, host, address, kResolveTimeoutMilliseconds);
}

LinkStatus connect2server(uint32_t address, int32_t port, std::shared_ptr<ConnectionSocket>* socket,
                          int32_t timeoutMilliseconds, const std::atomic<bool>* cancelled) {
    if (address == 0) return kLinkBadAddress;
    if (port < 1 || port > 65535) return kLinkBadPort;
    if (socket == nullptr) return kLinkNoSocket;
    SocketHandle handle = openStreamSocket();
    if (handle == kNoSocketHandle) return kLinkSocketError;
    if (!connectWithin(handle, address, port, timeoutMilliseconds, cancelled)) {
        closeSocketHandle(handle);
        return kLinkConnectFailed;
    }
    *socket = std::make_shared<ConnectionSocket>(handle);
    return kLinkOk;
}

LinkStatus socket_sendRegistration(ConnectionSocket* socket) {
    // No socket is what a send on the invalid handle reports: not a socket, a lost connection.
    if (socket == nullptr) return kLinkAlreadyClosed;
    return socket->withDescriptor([](SocketHandle handle) {
        int64_t sent;
        int32_t error = 0;
        do {
            sent = sendBytes(handle, kRegistrationFrame, kRegistrationFrameSize);
            if (sent < 0) error = lastSocketError();
        } while (sent < 0 && error == kSocketInterrupted);
        return registrationSendResult(sent, error);
    });
}

LinkStatus registrationSendResult(int64_t sent, int32_t socketError) {
    if (sent < 0) return statusOfSocketError(socketError, kLinkSendFailed);
    return static_cast<std::size_t>(sent) == kRegistrationFrameSize ? kLinkOk : kLinkSendPartial;
}

// Bytes the frame reader has received already count as something to read.
LinkStatus socket_waitReadable(ConnectionSocket* socket, int32_t seconds) {
    if (socket == nullptr) return kLinkNoSocket;
    return socket->withDescriptor([socket, seconds](SocketHandle handle) {
        return socket->frames().hasBuffered() ? kLinkOk : waitForReadable(handle, seconds);
    });
}

LinkStatus socket_readMsg(ConnectionSocket* socket, char* body, int32_t seconds) {
    if (socket == nullptr) return kLinkNoSocket;
    if (body == nullptr) return kLinkBadHeader;
    return socket->withDescriptor([socket, body, seconds](SocketHandle handle) {
        return socket->frames().read(handle, body, seconds);
    });
}
