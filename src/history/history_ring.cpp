// SPDX-License-Identifier: MIT
#include "history/history_ring.h"

#include <algorithm>

// A capacity of 0 becomes 1, so the modulo below never divides by zero.
HistoryRing::HistoryRing(std::size_t capacity)
    : capacity_(capacity > 0 ? capacity : 1), places_(new HistoryEntry[capacity_]) {}

HistoryEntry* HistoryRing::nextPlace() {
    const std::size_t added = added_.load(std::memory_order_relaxed);
    // The counters only grow; added minus taken is the number waiting, and the ring is full when
    // it reaches capacity.
    if (added - taken_.load(std::memory_order_acquire) >= capacity_) return nullptr;
    return &places_[added % capacity_];
}

void HistoryRing::add() {
    added_.fetch_add(1, std::memory_order_release);
}

std::size_t HistoryRing::oldest(const HistoryEntry*& first, std::size_t most) const {
    const std::size_t taken = taken_.load(std::memory_order_relaxed);
    const std::size_t waiting = added_.load(std::memory_order_acquire) - taken;
    const std::size_t start = taken % capacity_;
    first = &places_[start];
    // Only up to the array's end: with capacity 8, taken 6 and 5 waiting, 2 entries are returned.
    return std::min({waiting, most, capacity_ - start});
}

void HistoryRing::release(std::size_t count) {
    taken_.fetch_add(count, std::memory_order_release);
}
