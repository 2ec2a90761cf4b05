// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include "history/history_entry.h"

// A bounded ring of entries between one thread that adds (the window's) and one that takes
// (the writer's). Its places are allocated once: adding copies into a place and allocates
// nothing, and neither side takes a lock.
class HistoryRing {
  public:
    explicit HistoryRing(std::size_t capacity);
    HistoryRing(const HistoryRing&) = delete;
    HistoryRing& operator=(const HistoryRing&) = delete;

    std::size_t capacity() const { return capacity_; }
    std::size_t size() const { return added_.load() - taken_.load(); }

    // The place for the next entry, or null while the ring is full; add() publishes it.
    HistoryEntry* nextPlace();
    void add();

    // The oldest entries that lie one after another (at most `most`): the taker reads them
    // in place and then gives them back with release().
    std::size_t oldest(const HistoryEntry*& first, std::size_t most) const;
    void release(std::size_t count);

  private:
    const std::size_t capacity_;
    std::unique_ptr<HistoryEntry[]> places_;
    std::atomic<std::size_t> added_{0};
    std::atomic<std::size_t> taken_{0};
};
