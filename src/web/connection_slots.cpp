// SPDX-License-Identifier: MIT
#include "web/connection_slots.h"

#include <algorithm>

ConnectionSlots::Opening ConnectionSlots::open(std::uint64_t id, const std::string& address,
                                               int64_t nowMs) {
    Opening opening;
    std::size_t evicted = 0;
    // An address at its unproven limit, or with its quota of idle connections, first gives up its
    // own oldest idle one; only an address at the limit with nothing idle is refused here.
    const bool addressFull = unprovenFrom(address) >= kMaxUnprovenPerAddress;
    if (addressFull || idleFrom(address, nowMs) >= kMaxIdlePerAddress) {
        const auto own = oldestIdle(address, nowMs);
        if (own != slots_.end()) {
            opening.evicted[evicted++] = evict(own);
        } else if (addressFull) {
            return opening;
        }
    }
    // The pool-wide limit is checked after any eviction for the address, and it may evict one
    // more, from any address; this is why Opening holds two ids.
    if (unproven() >= kMaxUnproven) {
        const auto any = oldestIdle({}, nowMs);
        if (any == slots_.end()) return opening;
        opening.evicted[evicted++] = evict(any);
    }
    // Slots are appended, so the vector stays in opening order, and a find_if from the front
    // yields the oldest match.
    slots_.push_back(Slot{id, address, nowMs, false});
    opening.taken = true;
    return opening;
}

bool ConnectionSlots::prove(std::uint64_t id) {
    const auto found = std::find_if(slots_.begin(), slots_.end(),
                                    [id](const Slot& slot) { return slot.id == id; });
    if (found == slots_.end()) return false;
    // A repeated proof succeeds without counting again. A refused proof leaves the slot unproven,
    // so it still counts against the pool and can later be evicted as idle.
    if (found->proven) return true;
    const auto proven =
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& slot) { return slot.proven; });
    if (static_cast<std::size_t>(proven) >= kMaxProven) return false;
    found->proven = true;
    return true;
}

void ConnectionSlots::close(std::uint64_t id) {
    // An unknown id changes nothing.
    std::erase_if(slots_, [id](const Slot& slot) { return slot.id == id; });
}

std::size_t ConnectionSlots::unproven() const {
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& slot) { return !slot.proven; }));
}

std::size_t ConnectionSlots::unprovenFrom(const std::string& address) const {
    return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [&](const Slot& s) {
        return !s.proven && s.address == address;
    }));
}

std::size_t ConnectionSlots::idleFrom(const std::string& address, int64_t nowMs) const {
    return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [&](const Slot& s) {
        // Idle means unproven and open for at least kGraceMs: a slot opened at 5000 is idle at
        // 6000 but not at 5999.
        return !s.proven && s.address == address && nowMs - s.openedMs >= kGraceMs;
    }));
}

std::vector<ConnectionSlots::Slot>::iterator ConnectionSlots::oldestIdle(const std::string& address,
                                                                         int64_t nowMs) {
    return std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) {
        // An empty address matches every slot, which open uses for the pool-wide eviction.
        return !s.proven && (address.empty() || s.address == address) &&
               nowMs - s.openedMs >= kGraceMs;
    });
}

std::uint64_t ConnectionSlots::evict(std::vector<Slot>::iterator slot) {
    const std::uint64_t id = slot->id;
    // Erasing invalidates the iterator, so the id is kept first and returned for the caller to
    // close that connection.
    slots_.erase(slot);
    return id;
}
