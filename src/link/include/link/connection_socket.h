// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <mutex>

#include "link/frame_assembler.h"
#include "link/hand_over_gate.h"
#include "link/link_status.h"
#include "link/socket_handle.h"

// One TCP connection to the server, shared between the window thread and the reader thread.
//
// The window may close the connection while the reader waits on it. Closing marks it closed
// and wakes the reader at once (see interruptSocketUsers: a shutdown where that is enough, so
// the number is not handed out again while the reader still holds it); the socket itself is
// released once no operation holds it any more, exactly once.
class ConnectionSocket {
  public:
    explicit ConnectionSocket(SocketHandle descriptor) : descriptor_(descriptor) {}
    ~ConnectionSocket();
    ConnectionSocket(const ConnectionSocket&) = delete;
    ConnectionSocket& operator=(const ConnectionSocket&) = delete;

    // Runs operation(descriptor) -> LinkStatus with the descriptor held open. A connection
    // closed before or during the operation gives 4, as a closed handle does.
    template <class Operation>
    LinkStatus withDescriptor(Operation operation);

    // The window's close. A second close does nothing.
    void close();
    // The close at program end: as close(), and the reader ends without further reports,
    // since nobody is left to show them.
    void abandon();
    // Both closes open the hand-over gate, so a reader waiting for the window goes on at once.
    bool isClosed() const;
    bool isAbandoned() const;

    // The frame being received; only the reader thread uses it.
    FrameAssembler& frames() { return frames_; }

    // Bounds the reader's hand-overs of this connection that the window has not handled yet.
    const std::shared_ptr<HandOverGate>& handOvers() const { return handOvers_; }

  private:
    SocketHandle beginUse();  // kNoSocketHandle when closed
    void endUse();
    void closeLocked();
    void releaseIfUnused();

    mutable std::mutex mutex_;
    SocketHandle descriptor_;
    int users_ = 0;
    bool closed_ = false;
    bool abandoned_ = false;
    FrameAssembler frames_;
    const std::shared_ptr<HandOverGate> handOvers_ = std::make_shared<HandOverGate>();
};

template <class Operation>
LinkStatus ConnectionSocket::withDescriptor(Operation operation) {
    SocketHandle descriptor = beginUse();
    if (descriptor == kNoSocketHandle) return kLinkAlreadyClosed;
    LinkStatus status = operation(descriptor);
    endUse();
    if (status != kLinkOk && isClosed()) return kLinkAlreadyClosed;
    return status;
}
