// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "settings/fixed_text.h"

// The record keeps times in milliseconds; the windows and the web show whole seconds.
inline constexpr int64_t kMillisecondsPerSecond = 1000;

// What became of the link, as the record keeps it. Time counts towards an agent's day only
// between Live and the next event that ends it: the gaps are known.
enum class LinkEventKind : int32_t {
    BoardStarted = 0,  // the board opened the record; whatever was live before has ended
    Connected = 1,     // connected and registering
    Live = 2,          // the registration was accepted: agent messages flow
    Lost = 3,          // the connection was closed or the registration refused
    Reconnecting = 4,  // the board tries again by itself
    StillLive = 5,     // a mark while live, so that a board killed without a word loses little
    BoardEnded = 6,    // the board ends
};

// One row of the record: an applied agent message or an event of the link. Fixed size, so
// that the window thread copies it into a preallocated ring without allocating.
struct HistoryEntry {
    enum class Kind : int32_t { Agent, Link };

    Kind kind = Kind::Agent;
    int64_t receivedMs = 0;  // milliseconds since 1970 UTC
    LinkEventKind event = LinkEventKind::BoardStarted;
    // An agent message, as the board applied it.
    FixedText<31> agentId;
    FixedText<63> name;  // the server's bytes
    FixedText<15> mode;  // the text the board shows: a mode, or an auxiliary mode's title
    int32_t modeCode = 0;
    int64_t modeStart = 0;  // seconds since 1970 UTC, as the board holds it
    FixedText<31> extension;
    FixedText<15> extensionState;
    FixedText<255> queues;
};
