// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

// Something past the window that keeps every hand-over the window applies (the history
// record) and has bounded room for them. The reader asks it before every hand-over, after
// taking its place in the gate, and waits while there is no room: like a window that is
// behind, a disk that is behind holds the reader back, and nothing is dropped.
class HandOverRoom {
  public:
    virtual ~HandOverRoom() = default;
    // Called on the reader thread; returns once there is room for `handOversInFlight` (the
    // hand-overs the window has yet to apply, this one among them), or the room is gone.
    virtual void waitForRoom(std::size_t handOversInFlight) = 0;
};
