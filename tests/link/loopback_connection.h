// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "link/connection_socket.h"
#include "link/peer_socket.h"
#include "link/platform_socket.h"
#include "link/socket_layer.h"

// The test's own end of the link: a listener on 127.0.0.1 with a port the system picks.
class LoopbackListener {
  public:
    explicit LoopbackListener(int backlog = 8)
        : socket_(listenOn(loopbackAddress(), 0, backlog)), port_(localPortOf(socket_)) {}
    ~LoopbackListener() { close(); }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int32_t port() const { return port_; }
    SocketHandle acceptPeer() const { return acceptFrom(socket_); }
    void close() {
        closeSocketHandle(socket_);
        socket_ = kNoSocketHandle;
    }

  private:
    SocketHandle socket_;
    int32_t port_;
};

inline void sendText(SocketHandle socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        int64_t count = sendBytes(socket, bytes.data() + sent, bytes.size() - sent);
        if (count <= 0) return;
        sent += static_cast<std::size_t>(count);
    }
}

inline void closePeerSocket(SocketHandle& socket) {
    closeSocketHandle(socket);
    socket = kNoSocketHandle;
}

// A frame as the server sends it: marker, four-digit length, body.
inline std::string frame(const std::string& body) {
    char length[5];
    std::snprintf(length, sizeof length, "%04zu", body.size() + 6);
    return std::string("\xFF\xFF") + length + body;
}

// A connection made by connect2server to a local listener, with the peer's end at hand.
struct LoopbackConnection {
    LoopbackListener listener;
    std::shared_ptr<ConnectionSocket> socket;
    SocketHandle peer = kNoSocketHandle;
    LinkStatus connected = connect2server(loopbackAddress(), listener.port(), &socket);

    LoopbackConnection() {
        peer = listener.acceptPeer();
        sendWithoutDelay(peer);
    }
    ~LoopbackConnection() { closePeer(); }
    LoopbackConnection(const LoopbackConnection&) = delete;
    LoopbackConnection& operator=(const LoopbackConnection&) = delete;

    void send(const std::string& bytes) const { sendText(peer, bytes); }
    void closePeer() { closePeerSocket(peer); }
    // Closes the peer's end with a reset instead of an orderly end.
    void resetPeer() {
        resetWhenClosed(peer);
        closePeer();
    }
};
