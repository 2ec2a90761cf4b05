// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A TCP connection as an attacker holds one: a plain socket from a loopback address of the
// test's choice (127.0.0.2 is another machine to the board), written to in whatever pieces
// the test likes and read only when the test asks. Every wait is bounded.
class RawConnection {
  public:
    RawConnection(const char* from, std::uint16_t port, int receiveBuffer = 0);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return socket_ >= 0; }
    // false once the board has closed or reset the connection (or a send stalls 2 s).
    bool send(std::string_view bytes);
    // What comes within `waitMs`, up to the board's close; `closed` tells whether it closed.
    std::string read(int waitMs, bool* closed = nullptr);
    // What comes until an answer's head is complete, the board closes, or `waitMs` pass: a
    // kept connection is not waited for.
    std::string readAnswer(int waitMs, bool* closed = nullptr);
    // Whether the board has closed the connection, without waiting.
    bool closedByBoard();

  private:
    int socket_ = -1;
};

// Sends `request` on a new connection from `from` and reads the answer until the board closes
// or `waitMs` pass; its status, or 0 for none.
int exchange(const char* from, std::uint16_t port, const std::string& request, int waitMs = 3000);
// The status code at the start of an answer, or 0.
int statusOf(const std::string& answer);
