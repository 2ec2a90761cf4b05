// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>

#include <cerrno>
#include <cstring>

#include "link/errno_mapping.h"
#include "link/platform_socket.h"
#include "link/system_sockets.h"

namespace {

short eventsFor(SocketWait what) {
    // POLLPRI is watched with POLLIN so urgent data shows up; a wait to write watches POLLOUT
    // only.
    return what == SocketWait::Readable ? POLLIN | POLLPRI : POLLOUT;
}

SocketReadiness readinessOf(short flagged, SocketWait what) {
    // Urgent data is an exceptional condition, not something to read: a receive would block
    // waiting for ordinary data behind it.
    if (flagged & POLLPRI) return SocketReadiness::Exceptional;
    // A closed or reset connection also counts as readable: the receive then tells which.
    if (what == SocketWait::Readable && (flagged & (POLLIN | POLLHUP)))
        return SocketReadiness::Ready;
    if (what == SocketWait::Writable && (flagged & POLLOUT)) return SocketReadiness::Ready;
    // A descriptor that isn't open; errno is set so a following lastSocketError reports a bad
    // descriptor rather than an older error.
    if (flagged & POLLNVAL) {
        errno = EBADF;
        return SocketReadiness::Failed;
    }
    // Anything else, such as POLLERR alone or a hang-up while waiting to write, is exceptional;
    // the caller then reads the pending error.
    return SocketReadiness::Exceptional;
}

}  // namespace

bool startSocketsAtLaunch() {
    // POSIX sockets need no library start, so there is nothing to fail here or in the next two
    // functions.
    return true;
}

int startSocketLibrary() {
    return 0;
}

void releaseSocketLibrary() {}

SocketHandle openStreamSocket() {
    // SOCK_CLOEXEC keeps the socket from passing to programs started by exec.
    return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

void closeSocketHandle(SocketHandle socket) {
    // No socket, no close.
    if (socket != kNoSocketHandle) ::close(socket);
}

SocketHandle interruptSocketUsers(SocketHandle socket) {
    // Closing would hand the number out again to the next open while another thread still
    // uses it; a shutdown wakes that thread and the number stays ours.
    ::shutdown(socket, SHUT_RDWR);
    // The same handle comes back, still open, to be closed later.
    return socket;
}

bool setSocketBlocking(SocketHandle socket, bool blocking) {
    // The flags are read and rewritten so that only O_NONBLOCK changes.
    int flags = fcntl(socket, F_GETFL);
    if (flags < 0) return false;
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return fcntl(socket, F_SETFL, flags) == 0;
}

bool enableKeepAlive(SocketHandle socket) {
    const int on = 1, idle = kKeepAliveIdleSeconds, interval = kKeepAliveIntervalSeconds,
              probes = kKeepAliveProbes;
    // The && stops at the first option that fails; later options are then never set and false
    // comes back.
    return setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, (&on), sizeof on) == 0 &&
           setsockopt(socket, IPPROTO_TCP, TCP_KEEPIDLE, (&idle), sizeof idle) == 0 &&
           setsockopt(socket, IPPROTO_TCP, TCP_KEEPINTVL, (&interval), sizeof interval) == 0 &&
           setsockopt(socket, IPPROTO_TCP, TCP_KEEPCNT, (&probes), sizeof probes) == 0;
}

int32_t lastSocketError() {
    // errno is mapped to Windows Sockets numbers so that one table of lost-connection errors
    // serves both platforms.
    return winsockErrorOf(errno);
}

std::string lastSocketErrorText() {
    // Read right after the failing call, before anything else can change errno.
    return std::strerror(errno);
}

int32_t pendingSocketError(SocketHandle socket) {
    int error = 0;
    socklen_t length = sizeof error;
    // Reading SO_ERROR also clears it; if getsockopt itself fails, errno's error is returned
    // instead.
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return lastSocketError();
    return winsockErrorOf(error);
}

SocketReadiness waitForSocket(SocketHandle socket, SocketWait what, int32_t milliseconds) {
    pollfd watched{socket, eventsFor(what), 0};
    // A negative time means wait without end; 0 only looks and returns at once.
    int flagged = poll(&watched, 1, milliseconds < 0 ? -1 : milliseconds);
    // An interrupted poll (EINTR) also counts as a failure.
    if (flagged < 0) return SocketReadiness::Failed;
    if (flagged == 0) return SocketReadiness::TimedOut;
    return readinessOf(watched.revents, what);
}

int64_t sendBytes(SocketHandle socket, const void* data, std::size_t size) {
    // MSG_NOSIGNAL makes a send on a closed connection fail with EPIPE instead of raising SIGPIPE,
    // which would end the process.
    return ::send(socket, data, size, MSG_NOSIGNAL);
}

int64_t receiveBytes(SocketHandle socket, void* into, std::size_t capacity) {
    // recv returns 0 when the peer has closed the connection, and -1 with errno set on an error.
    return ::recv(socket, into, capacity, 0);
}

int32_t startConnect(SocketHandle socket, uint32_t address, uint16_t port) {
    const sockaddr_in server = ipv4Endpoint(address, port);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0) return 0;
    // An interrupted connect goes on by itself, as one in progress does.
    return errno == EINTR ? kSocketInProgress : lastSocketError();
}

SocketHandle listenOn(uint32_t address, uint16_t port, int backlog) {
    SocketHandle listener = openStreamSocket();
    if (listener == kNoSocketHandle) return kNoSocketHandle;
    const sockaddr_in endpoint = ipv4Endpoint(address, port);
    int reuse = 1;
    // SO_REUSEADDR lets the port be bound again while earlier connections on it are still in
    // TIME_WAIT.
    if (setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0 ||
        ::bind(listener, reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint) != 0 ||
        ::listen(listener, backlog) != 0) {
        // errno is saved across close() so the caller's lastSocketError sees the failing call's
        // error.
        const int error = errno;
        ::close(listener);
        errno = error;
        return kNoSocketHandle;
    }
    return listener;
}

SocketHandle acceptFrom(SocketHandle listener) {
    // accept4 sets close-on-exec on the accepted socket in the same call; the peer's address isn't
    // asked for.
    return accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}
