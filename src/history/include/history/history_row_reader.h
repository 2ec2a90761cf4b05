// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>

#include "history/history_entry.h"

struct sqlite3;
struct sqlite3_stmt;

// Reads the agent changes and the link events received since a time as one stream, oldest
// first: each table is read in the order of its index on the time and the two are merged,
// so nothing is sorted. At equal times a link event comes first.
class HistoryRowReader {
  public:
    HistoryRowReader(sqlite3* database, int64_t fromMs);
    ~HistoryRowReader();
    HistoryRowReader(const HistoryRowReader&) = delete;
    HistoryRowReader& operator=(const HistoryRowReader&) = delete;

    // false on a read error; the entries before it were given.
    bool forEach(const std::function<void(const HistoryEntry&)>& each);

  private:
    // Steps one statement; false on an error. `more` tells whether it holds a row.
    static bool step(sqlite3_stmt* statement, bool& more);
    void readAgent(HistoryEntry& entry) const;
    void readLink(HistoryEntry& entry) const;

    sqlite3_stmt* agents_ = nullptr;
    sqlite3_stmt* links_ = nullptr;
    bool prepared_ = false;
};
