// SPDX-License-Identifier: MIT
#include "history/history_schema.h"

#include <sqlite3.h>

#include <cstdio>

namespace {

// kSteps[n] takes a file from version n to n + 1. Plain SQL, so that a database server
// could hold the same tables.
constexpr const char* kSteps[kHistorySchemaVersion] = {
    "CREATE TABLE agent_change ("
    " id INTEGER PRIMARY KEY,"
    " received_ms INTEGER NOT NULL,"
    " agent_id TEXT NOT NULL,"
    " name BLOB NOT NULL,"
    " mode TEXT NOT NULL,"
    " mode_code INTEGER NOT NULL,"
    " mode_start INTEGER NOT NULL,"
    " extension TEXT NOT NULL,"
    " extension_state TEXT NOT NULL,"
    " queues TEXT NOT NULL);"
    "CREATE INDEX agent_change_received ON agent_change (received_ms);"
    "CREATE TABLE link_event ("
    " id INTEGER PRIMARY KEY,"
    " received_ms INTEGER NOT NULL,"
    " kind INTEGER NOT NULL);"
    "CREATE INDEX link_event_received ON link_event (received_ms);",
};

// Reads the file's user_version; a new file reads 0 and so gets every step.
bool readVersion(sqlite3* database, int32_t& version) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, "PRAGMA user_version", -1, &statement, nullptr) != SQLITE_OK) {
        return false;
    }
    const bool read = sqlite3_step(statement) == SQLITE_ROW;
    if (read) version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return read;
}

}  // namespace

SchemaOutcome bringSchemaUpToDate(sqlite3* database) {
    int32_t version = 0;
    if (!readVersion(database, version)) return SchemaOutcome::Failed;
    // A file newer than this code is left untouched.
    if (version > kHistorySchemaVersion) return SchemaOutcome::Newer;
    if (version == kHistorySchemaVersion) return SchemaOutcome::UpToDate;
    for (int32_t step = version; step < kHistorySchemaVersion; ++step) {
        // A failing step returns before the version is written, so the file keeps its old version
        // number.
        if (sqlite3_exec(database, kSteps[step], nullptr, nullptr, nullptr) != SQLITE_OK) {
            return SchemaOutcome::Failed;
        }
    }
    // The version is written once, after every step has run.
    char setVersion[48];
    std::snprintf(setVersion, sizeof setVersion, "PRAGMA user_version = %d",
                  static_cast<int>(kHistorySchemaVersion));
    return sqlite3_exec(database, setVersion, nullptr, nullptr, nullptr) == SQLITE_OK
               ? SchemaOutcome::UpToDate
               : SchemaOutcome::Failed;
}
