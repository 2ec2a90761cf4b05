// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "link/hand_over_gate.h"

// The hand-over kinds of a posted text.
inline constexpr int32_t AGENTMSG_DATA = 1003;    // a body received from the server
inline constexpr int32_t AGENTMSG_SYSMSG = 1005;  // a report about the link, by the reader

// The main window as the reader thread sees it: something a text can be posted to from
// another thread. The block is a zero-terminated text allocated with new char[]; when the
// post succeeds its ownership passes to the window thread, which delete[]s it after handling.
// The place the reader took in its connection's hand-over gate goes with it, and is given
// back once the hand-over is handled or dropped.
class AgentMsgTarget {
  public:
    virtual ~AgentMsgTarget() = default;
    // true: posted (the block and the place now belong to the window); false: not posted (both
    // still the caller's). A window that is there takes the post, however far behind it is.
    virtual bool postAgentMsg(char* block, int32_t kind, HandOverPlace& place) = 0;
};
