// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

#include "link/link_status.h"
#include "link/socket_handle.h"
#include "link/wire_protocol.h"

// Takes frames off a connection however TCP cuts them up. The part of a frame received so
// far is kept between reads, so a read that times out in the middle of a frame loses
// nothing: the next read goes on with the same frame and the stream stays in step. Bytes are
// received into an inbox of their own, as many as the connection holds, and frames are taken
// from there: the frames come out byte for byte as before, with a receive for many of them.
class FrameAssembler {
  public:
    // Receives until one whole frame is in and copies its body, zero-terminated, to `body`
    // (kBodyBufferSize bytes). Before every receive (when the inbox is empty) it waits up to
    // `seconds` for data; with 0 or less it receives at once and blocks. 0 a body; 17 or 18 a
    // refused header; 17 also for a body too long for the buffer, whose bytes are drained first so
    // the next frame starts in step; 23 time-out; 27 closed by the peer; 4 or 28 a receive error.
    LinkStatus read(SocketHandle socket, char* body, int32_t seconds);
    // Bytes received and not yet taken into a frame.
    bool hasBuffered() const { return inboxStart_ < inboxEnd_; }

  private:
    enum class Stage { Header, Body, Drain };
    static constexpr std::size_t kInboxSize = 16 * 1024;

    LinkStatus fillInbox(SocketHandle socket, int32_t seconds);
    void takeFromInbox();
    std::size_t stageSize() const;
    // The current stage has all its bytes: moves on; true when the read ends with `result`.
    bool finishStage(char* body, LinkStatus& result);
    void startFrame();

    Stage stage_ = Stage::Header;
    std::size_t received_ = 0;  // bytes of the current stage
    std::size_t bodyLength_ = 0;
    unsigned char header_[kFrameHeaderSize] = {};
    unsigned char buffer_[kBodyBufferSize] = {};
    unsigned char inbox_[kInboxSize] = {};
    std::size_t inboxStart_ = 0;  // the next byte to take
    std::size_t inboxEnd_ = 0;
};
