// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

struct sqlite3;

// The record's tables, numbered by PRAGMA user_version: each step brings a file from one
// version to the next, so a file written by an older board is brought up to date in place.
inline constexpr int32_t kHistorySchemaVersion = 1;

enum class SchemaOutcome {
    UpToDate,
    Newer,   // written by a newer board: left as it is
    Failed,  // an SQL error; sqlite3_errmsg says which
};

// Runs the steps the file lacks, inside the caller's transaction.
SchemaOutcome bringSchemaUpToDate(sqlite3* database);
