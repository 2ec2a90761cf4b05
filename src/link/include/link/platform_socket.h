// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "link/link_status.h"
#include "link/socket_handle.h"

// The socket calls that differ between POSIX sockets and Windows Sockets, behind one set of
// functions; the build links platform_socket_posix.cpp or platform_socket_windows.cpp.
// Errors are Windows Sockets numbers on both sides (a POSIX errno is translated), because the
// link's statuses are defined by those numbers.

inline constexpr int32_t kSocketInterrupted = 10004;  // WSAEINTR
inline constexpr int32_t kSocketWouldBlock = 10035;   // WSAEWOULDBLOCK (EAGAIN)
inline constexpr int32_t kSocketInProgress = 10036;   // WSAEINPROGRESS (a POSIX connect)

// The socket library's start at program launch (Windows Sockets 1.1); true on POSIX.
bool startSocketsAtLaunch();
// The start at each Start: 0 started, 1 no start, 2 no version 2.2 (then released again).
int startSocketLibrary();
// Releases one start of startSocketLibrary; nothing to do on POSIX.
void releaseSocketLibrary();

// A TCP socket not handed down to child processes; kNoSocketHandle on failure.
SocketHandle openStreamSocket();
void closeSocketHandle(SocketHandle socket);
// Makes calls that block on `socket` in other threads return at once. Returns the socket,
// still open, where shutting it down does that (POSIX), or kNoSocketHandle where only
// closing it does (Windows Sockets), so the caller knows not to close it again.
SocketHandle interruptSocketUsers(SocketHandle socket);
bool setSocketBlocking(SocketHandle socket, bool blocking);
// TCP keep-alive probes after kKeepAliveIdleSeconds of silence, every kKeepAliveIntervalSeconds,
// kKeepAliveProbes times: a peer that vanished without closing is noticed in about a minute.
inline constexpr int kKeepAliveIdleSeconds = 30;
inline constexpr int kKeepAliveIntervalSeconds = 10;
inline constexpr int kKeepAliveProbes = 3;
bool enableKeepAlive(SocketHandle socket);

// The error of the last failed socket call on this thread.
int32_t lastSocketError();
// Its text, for people (a simulator's or a test's message).
std::string lastSocketErrorText();
// The error pending on the socket (SO_ERROR), or the failure to read it.
int32_t pendingSocketError(SocketHandle socket);

enum class SocketWait { Readable, Writable };
enum class SocketReadiness {
    Ready,        // readable (an end of stream included) or writable
    Exceptional,  // urgent data or an error flagged on the socket
    TimedOut,
    Failed,  // lastSocketError() says why; kSocketInterrupted is worth a retry
};
// Waits up to `milliseconds` (0 only looks, less than 0 waits without end).
SocketReadiness waitForSocket(SocketHandle socket, SocketWait what, int32_t milliseconds);

// One send or receive; the count of bytes, or -1 with lastSocketError() set. A send on a
// broken connection is a result, never a signal. A receive of 0 is the peer's end of stream.
int64_t sendBytes(SocketHandle socket, const void* data, std::size_t size);
int64_t receiveBytes(SocketHandle socket, void* into, std::size_t capacity);

// Starts a connection to an IPv4 address (network byte order) and port: 0 connected, or the
// error; kSocketInProgress or kSocketWouldBlock on a socket that does not block mean pending.
int32_t startConnect(SocketHandle socket, uint32_t address, uint16_t port);

// A listening socket on `address` (network byte order) and `port` (0: the system picks);
// kNoSocketHandle on failure, with lastSocketError() set.
SocketHandle listenOn(uint32_t address, uint16_t port, int backlog);
// The port a socket is bound to, or 0.
uint16_t localPortOf(SocketHandle socket);
// The next connection on a listening socket, or kNoSocketHandle.
SocketHandle acceptFrom(SocketHandle listener);
// 127.0.0.1 in network byte order.
uint32_t loopbackAddress();
// A dotted IPv4 address ("127.0.0.2") in network byte order; false for anything else.
bool parseIPv4(const char* text, uint32_t& address);

// The IPv4 address of `name` through the system's resolver: 0, 7 or 14.
LinkStatus resolveIPv4(const char* name, uint32_t& address);
// The local computer's name into `name` (`size` bytes); false when there is none.
bool localComputerName(char* name, std::size_t size);
