// SPDX-License-Identifier: MIT
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "history/history_entry.h"

// Looks into a record file with SQLite itself, as another program would.
class RecordFileLook {
  public:
    // The file is opened read-write, and created only when create is true. No other program state
    // is involved; the handle belongs to this object and is closed in the destructor.
    explicit RecordFileLook(const std::string& path, bool create = false) {
        sqlite3_open_v2(path.c_str(), &database_,
                        SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0), nullptr);
    }
    ~RecordFileLook() { sqlite3_close(database_); }
    RecordFileLook(const RecordFileLook&) = delete;
    RecordFileLook& operator=(const RecordFileLook&) = delete;

    // The first column of the first row as text; "error: ..." when it fails.
    std::string text(const char* sql) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database_, sql, -1, &statement, nullptr) != SQLITE_OK) {
            return std::string("error: ") + sqlite3_errmsg(database_);
        }
        std::string result;
        const int code = sqlite3_step(statement);
        // Only the first row's first column is read, and any further rows are ignored. A NULL
        // value gives an empty string.
        if (code == SQLITE_ROW) {
            const auto* value = sqlite3_column_text(statement, 0);
            result = value != nullptr ? reinterpret_cast<const char*>(value) : "";
        } else if (code != SQLITE_DONE) {
            result = std::string("error: ") + sqlite3_errmsg(database_);
        }
        sqlite3_finalize(statement);
        return result;
    }
    // The leading "0" keeps stoll from throwing: "" becomes "0" and gives 0, "7" becomes "07" and
    // gives 7, and an "error: ..." text also gives 0.
    int64_t number(const char* sql) const { return std::stoll("0" + text(sql)); }

  private:
    sqlite3* database_ = nullptr;
};

// Fills every agent field. The name "Name of ", extension "4711", state "IDLE" and queues "Q1;Q2"
// are fixed, and modeStart is receivedMs / 1000, so 1500 gives 1.
inline HistoryEntry agentEntry(int64_t receivedMs, const char* id, const char* mode,
                               int32_t modeCode) {
    HistoryEntry entry;
    entry.kind = HistoryEntry::Kind::Agent;
    entry.receivedMs = receivedMs;
    entry.agentId.assign(id);
    entry.name.assign("Name of ");
    entry.mode.assign(mode);
    entry.modeCode = modeCode;
    entry.modeStart = receivedMs / 1000;
    entry.extension.assign("4711");
    entry.extensionState.assign("IDLE");
    entry.queues.assign("Q1;Q2");
    return entry;
}

// Only the kind, time and event are set; every other field keeps its default.
inline HistoryEntry linkEntry(int64_t receivedMs, LinkEventKind event) {
    HistoryEntry entry;
    entry.kind = HistoryEntry::Kind::Link;
    entry.receivedMs = receivedMs;
    entry.event = event;
    return entry;
}
