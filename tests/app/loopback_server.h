// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/platform_socket.h"
#include "link/wire_protocol.h"

// A one-client Tavrel server on 127.0.0.1 and a port of its own: it takes the registration,
// sends the given bodies as frames, then waits for the client to close the connection.
class LoopbackServer {
  public:
    explicit LoopbackServer(std::vector<std::string> bodies) : bodies_(std::move(bodies)) {
        // Windows Sockets want a start before the first socket; the window's Start comes later.
        socketsStarted_ = startSocketLibrary() == 0;
        listener_ = listenOn(loopbackAddress(), 0, 1);
        port_ = localPortOf(listener_);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        closeSocketHandle(listener_);
        if (socketsStarted_) releaseSocketLibrary();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string registration() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return registration_;
    }
    bool clientClosed() const { return clientClosed_; }

  private:
    // Anything but a time-out is worth a read: data, the end of the stream or an error.
    bool readable(SocketHandle socket) const {
        while (!stop_) {
            if (waitForSocket(socket, SocketWait::Readable, 20) != SocketReadiness::TimedOut)
                return true;
        }
        return false;
    }

    void serve() {
        if (!readable(listener_)) return;
        SocketHandle client = acceptFrom(listener_);
        char received[kRegistrationFrameSize];
        std::size_t have = 0;
        while (have < sizeof received && readable(client)) {
            int64_t got = receiveBytes(client, received + have, sizeof received - have);
            if (got <= 0) break;
            have += static_cast<std::size_t>(got);
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            registration_.assign(received, have);
        }
        for (const std::string& body : bodies_) {
            unsigned char frame[kMaxFrameSize];
            std::size_t size = buildFrame(body.data(), body.size(), frame, sizeof frame);
            sendBytes(client, frame, size);
        }
        char rest[64];
        while (readable(client)) {
            if (receiveBytes(client, rest, sizeof rest) <= 0) {
                clientClosed_ = true;
                break;
            }
        }
        closeSocketHandle(client);
    }

    std::vector<std::string> bodies_;
    bool socketsStarted_ = false;
    SocketHandle listener_ = kNoSocketHandle;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> clientClosed_{false};
    mutable std::mutex mutex_;
    std::string registration_;
};
