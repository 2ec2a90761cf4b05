// SPDX-License-Identifier: MIT
#include <cstdio>

#include "link/platform_socket.h"
#include "link/system_sockets.h"

namespace {

constexpr WORD kLaunchVersion = MAKEWORD(1, 1);
constexpr WORD kLinkVersion = MAKEWORD(2, 2);

// select() wants the time left as a timeval, and a null pointer for no end.
timeval* timeLimit(int32_t milliseconds, timeval& limit) {
    if (milliseconds < 0) return nullptr;
    limit.tv_sec = milliseconds / 1000;
    limit.tv_usec = (milliseconds % 1000) * 1000;
    return &limit;
}

}  // namespace

bool startSocketsAtLaunch() {
    WSADATA data{};
    return WSAStartup(kLaunchVersion, &data) == 0;
}

int startSocketLibrary() {
    WSADATA data{};
    if (WSAStartup(kLinkVersion, &data) != 0) return 1;
    if (LOBYTE(data.wVersion) != 2 || HIBYTE(data.wVersion) != 2) {
        WSACleanup();
        return 2;
    }
    return 0;
}

void releaseSocketLibrary() {
    WSACleanup();
}

SocketHandle openStreamSocket() {
    return WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                      WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
}

void closeSocketHandle(SocketHandle socket) {
    if (socket != kNoSocketHandle) closesocket(socket);
}

SocketHandle interruptSocketUsers(SocketHandle socket) {
    // A shutdown does not reliably end a select() or recv() waiting in another thread (Wine
    // wakes neither); closing the socket does, and they fail with a lost-connection error.
    // Windows may hand the number out again at once; the link opens its next connection
    // only after the reader of this one has ended.
    shutdown(socket, SD_BOTH);
    closesocket(socket);
    return kNoSocketHandle;
}

bool setSocketBlocking(SocketHandle socket, bool blocking) {
    u_long nonBlocking = blocking ? 0 : 1;
    return ioctlsocket(socket, FIONBIO, &nonBlocking) == 0;
}

// Windows sets the probes' timing per socket with an ioctl (in milliseconds); the count of
// probes is the system's own (ten).
bool enableKeepAlive(SocketHandle socket) {
    tcp_keepalive values{};
    values.onoff = 1;
    values.keepalivetime = kKeepAliveIdleSeconds * 1000;
    values.keepaliveinterval = kKeepAliveIntervalSeconds * 1000;
    DWORD returned = 0;
    return WSAIoctl(socket, SIO_KEEPALIVE_VALS, &values, sizeof values, nullptr, 0, &returned,
                    nullptr, nullptr) == 0;
}

int32_t lastSocketError() {
    return WSAGetLastError();
}

std::string lastSocketErrorText() {
    char text[48];
    std::snprintf(text, sizeof text, "Windows Sockets error %d", WSAGetLastError());
    return text;
}

int32_t pendingSocketError(SocketHandle socket) {
    int error = 0;
    int length = sizeof error;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0)
        return WSAGetLastError();
    return error;
}

SocketReadiness waitForSocket(SocketHandle socket, SocketWait what, int32_t milliseconds) {
    fd_set watched;
    fd_set exceptional;
    FD_ZERO(&watched);
    FD_ZERO(&exceptional);
    FD_SET(socket, &watched);
    FD_SET(socket, &exceptional);
    timeval limit{};
    fd_set* readSet = what == SocketWait::Readable ? &watched : nullptr;
    fd_set* writeSet = what == SocketWait::Writable ? &watched : nullptr;
    // The exception set holds urgent data and, for a connection being made, its failure.
    int flagged = select(0, readSet, writeSet, &exceptional, timeLimit(milliseconds, limit));
    if (flagged == SOCKET_ERROR) return SocketReadiness::Failed;
    if (flagged == 0) return SocketReadiness::TimedOut;
    if (FD_ISSET(socket, &exceptional)) return SocketReadiness::Exceptional;
    return SocketReadiness::Ready;
}

int64_t sendBytes(SocketHandle socket, const void* data, std::size_t size) {
    return send(socket, static_cast<const char*>(data), static_cast<int>(size), 0);
}

int64_t receiveBytes(SocketHandle socket, void* into, std::size_t capacity) {
    return recv(socket, static_cast<char*>(into), static_cast<int>(capacity), 0);
}

int32_t startConnect(SocketHandle socket, uint32_t address, uint16_t port) {
    const sockaddr_in server = ipv4Endpoint(address, port);
    if (connect(socket, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0) return 0;
    return WSAGetLastError();
}

SocketHandle listenOn(uint32_t address, uint16_t port, int backlog) {
    SocketHandle listener = openStreamSocket();
    if (listener == kNoSocketHandle) return kNoSocketHandle;
    const sockaddr_in endpoint = ipv4Endpoint(address, port);
    // Windows lets another socket take over a port bound with SO_REUSEADDR; this forbids it.
    BOOL exclusive = TRUE;
    if (setsockopt(listener, SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
                   reinterpret_cast<const char*>(&exclusive), sizeof exclusive) != 0 ||
        bind(listener, reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint) != 0 ||
        listen(listener, backlog) != 0) {
        const int error = WSAGetLastError();
        closesocket(listener);
        WSASetLastError(error);
        return kNoSocketHandle;
    }
    return listener;
}

SocketHandle acceptFrom(SocketHandle listener) {
    // An accepted socket inherits the listener's attributes, no handing down included.
    return accept(listener, nullptr, nullptr);
}
