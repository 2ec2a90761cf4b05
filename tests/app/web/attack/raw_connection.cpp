// SPDX-License-Identifier: MIT
#include "raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace {

// The port is stored in network byte order; the address is parsed from dotted text.
sockaddr_in loopback(const char* address, std::uint16_t port) {
    sockaddr_in place{};
    place.sin_family = AF_INET;
    place.sin_port = htons(port);
    ::inet_pton(AF_INET, address, &place.sin_addr);
    return place;
}

}  // namespace

// On any failure the socket is closed and socket_ stays -1, which connected() reports and which
// makes send and read do nothing.
RawConnection::RawConnection(const char* from, std::uint16_t port, int receiveBuffer) {
    const int made = ::socket(AF_INET, SOCK_STREAM, 0);
    if (made < 0) return;
    // The receive buffer is set before connect so that it already holds when the connection is
    // made.
    if (receiveBuffer > 0)
        ::setsockopt(made, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    // A send blocked for 2 s fails instead of hanging when the board stops reading.
    const timeval stall{2, 0};
    ::setsockopt(made, SOL_SOCKET, SO_SNDTIMEO, &stall, sizeof stall);
    const sockaddr_in source = loopback(from, 0);
    const sockaddr_in board = loopback("127.0.0.1", port);
    if (::bind(made, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0 ||
        ::connect(made, reinterpret_cast<const sockaddr*>(&board), sizeof board) != 0) {
        ::close(made);
        return;
    }
    socket_ = made;
}

RawConnection::~RawConnection() {
    if (socket_ >= 0) ::close(socket_);
}

bool RawConnection::send(std::string_view bytes) {
    // send may write only part of the bytes, so the rest is sent again; EINTR retries, and 0 or an
    // error gives false. MSG_NOSIGNAL turns a reset into an error instead of SIGPIPE.
    while (!bytes.empty() && socket_ >= 0) {
        const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return socket_ >= 0;
}

// `closed` is reset first, and set by an orderly close (recv 0) as well as by an error; a poll
// timeout only ends the loop.
std::string RawConnection::read(int waitMs, bool* closed) {
    std::string received;
    if (closed != nullptr) *closed = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (socket_ >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd ready{socket_, POLLIN, 0};
        // Looked at once at least, also when the time is up.
        if (::poll(&ready, 1, static_cast<int>(std::max<long>(left.count(), 0))) <= 0) break;
        char buffer[16384];
        const ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
        if (got <= 0) {
            if (closed != nullptr) *closed = true;
            break;
        }
        received.append(buffer, static_cast<std::size_t>(got));
    }
    return received;
}

bool RawConnection::closedByBoard() {
    bool closed = false;
    read(0, &closed);
    return closed;
}

// Reads in 50 ms slices; with waitMs 0 the deadline has already passed at the first check, so
// nothing is read.
std::string RawConnection::readAnswer(int waitMs, bool* closed) {
    std::string answer;
    bool ended = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (!ended && answer.find("\r\n\r\n") == std::string::npos &&
           std::chrono::steady_clock::now() < end) {
        answer += read(50, &ended);
    }
    if (closed != nullptr) *closed = ended;
    return answer;
}

// A connection that failed sends nothing, since send returns false when socket_ is -1, so the
// status is 0.
int exchange(const char* from, std::uint16_t port, const std::string& request, int waitMs) {
    RawConnection connection(from, port);
    if (!connection.send(request)) return 0;
    return statusOf(connection.readAnswer(waitMs));
}

int statusOf(const std::string& answer) {
    // "HTTP/1.1 " is 9 characters long, so the status is the three characters at 9 to 11:
    // "HTTP/1.1 431 ..." gives 431. The 12-character minimum keeps that substring inside the
    // answer.
    if (answer.size() < 12 || answer.rfind("HTTP/1.1 ", 0) != 0) return 0;
    return std::stoi(answer.substr(9, 3));
}
