// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Who holds the wallboard's connections. A new connection is unproven until it brings a
// request that is admitted (the token, or a loopback name on a board without one). Unproven
// connections share a pool of their own, so that connections opened and left idle can never
// take the places of pages, /health and live viewers, which have the proven ones. A connection
// that has been open for kGraceMs without being proven is idle: an address keeps at most
// kMaxIdlePerAddress of them, its oldest giving way to its next, and when the pool is full the
// oldest idle one of any address gives way. So one address that opens connections and sends
// nothing holds a few places and costs the others none, while a machine that opens many at
// once, as a browser or a wall of them does, gets them all.
class ConnectionSlots {
  public:
    static constexpr int64_t kGraceMs = 1000;
    static constexpr std::size_t kMaxIdlePerAddress = 8;
    static constexpr std::size_t kMaxUnprovenPerAddress = 64;
    static constexpr std::size_t kMaxUnproven = 96;
    static constexpr std::size_t kMaxProven = 96;

    struct Opening {
        bool taken = false;
        // Idle connections to close to make room (at most two), 0 for none.
        std::uint64_t evicted[2] = {0, 0};
    };

    // A connection `id` (never 0) from `address` opens at `nowMs`: taken, perhaps in place of
    // idle ones, or refused when there is no room and no idle connection to give way.
    Opening open(std::uint64_t id, const std::string& address, int64_t nowMs);
    // The connection brought an admitted request: false when the proven ones are all taken.
    bool prove(std::uint64_t id);
    void close(std::uint64_t id);

    std::size_t unproven() const;
    std::size_t unprovenFrom(const std::string& address) const;

  private:
    struct Slot {
        std::uint64_t id;
        std::string address;
        int64_t openedMs;
        bool proven;
    };

    // The oldest idle unproven connection, of `address` when it is not empty.
    std::vector<Slot>::iterator oldestIdle(const std::string& address, int64_t nowMs);
    std::size_t idleFrom(const std::string& address, int64_t nowMs) const;
    std::uint64_t evict(std::vector<Slot>::iterator slot);

    std::vector<Slot> slots_;  // in the order they opened
};
