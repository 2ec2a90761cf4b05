// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "board/agent_table.h"
#include "board/state_counters.h"
#include "settings/clock.h"
#include "settings/fixed_text.h"
#include "web/wallboard_grid.h"

// How far a viewer has been told: the grid's change number and the link state's.
struct FeedPosition {
    uint64_t rows = 0;
    uint64_t link = 0;
    bool operator==(const FeedPosition&) const = default;
};

// The wallboard's messages, as JSON, built from the board's own state when asked: a snapshot
// of everything, or the changes since a position. Each row carries its seven texts and
// colours as the grid shows them, the time its duration counts from (so browsers advance it
// every second themselves), whether it is in alarm and logged out and its mode's state
// number; every message carries the board's time, the row count, the board's totals and the
// link state.
class WallboardFeed {
  public:
    WallboardFeed(const WallboardGrid& grid, const AgentTable& table, StateCounters& counters,
                  const Clock& clock)
        : grid_(grid), table_(table), counters_(counters), clock_(clock) {}

    // The link state as the window shows it; `stale`: the rows may be out of date.
    void setLinkState(const char* text, bool stale);
    const char* linkText() const { return linkText_.c_str(); }

    FeedPosition position() const { return {grid_.version(), linkChanges_}; }

    // Whether more than half the rows changed since `seen`: the changes are then sent as a
    // snapshot, which costs little more and is made once for every viewer of the moment,
    // where changes are made once for each position viewers have seen.
    bool mostRowsChangedSince(const FeedPosition& seen) const;

    // Each replaces `out` with one message. Neither changes the board.
    void writeSnapshot(std::string& out);
    void writeChangesSince(const FeedPosition& seen, std::string& out);
    // {"link":...,"stale":...,"agents":n}: for monitoring.
    void writeHealth(std::string& out) const;

  private:
    void writeMessage(const char* type, uint64_t rowsSince, std::string& out);
    void writeRow(int32_t index, std::string& out) const;
    void writeCounters(std::string& out);
    void writeLink(std::string& out) const;

    const WallboardGrid& grid_;
    const AgentTable& table_;
    StateCounters& counters_;
    const Clock& clock_;
    FixedText<63> linkText_;
    bool stale_ = false;
    uint64_t linkChanges_ = 0;
};
