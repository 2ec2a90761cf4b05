// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "history/history_entry.h"

// How an opening went, for the status line and the debug log.
struct StoreOpening {
    bool opened = false;
    FixedText<255> note;  // empty, or what the supervisor is told
};

// Where the record is kept, behind plain SQL: an embedded file now, and a shared database
// server could take its place without the recorder knowing. Used by one thread at a time.
class HistoryStore {
  public:
    virtual ~HistoryStore() = default;

    // Opens (and creates or brings up to date) the record; nothing else is called unless it
    // opened.
    virtual StoreOpening open() = 0;
    // Adds the entries in one transaction; false when they could not be kept.
    virtual bool write(const HistoryEntry* entries, std::size_t count) = 0;
    // Every entry received at or after `fromMs`, oldest first; false on a read error.
    virtual bool readSince(int64_t fromMs,
                           const std::function<void(const HistoryEntry&)>& each) = 0;
    // Removes the entries received before `beforeMs`; false on an error.
    virtual bool removeBefore(int64_t beforeMs) = 0;
    // The last error, for the status line and the debug log.
    virtual const char* lastError() const = 0;
};
