// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "history/history_store.h"

struct sqlite3;
struct sqlite3_stmt;

inline constexpr const char* kHistoryFileName = "BrevixHistory.sqlite";

// The record in an SQLite file: WAL journal, synchronous=NORMAL (a commit survives the
// program being killed), the file held in exclusive locking mode so that a second board on
// the same file is told at once that it is in use. A file that is not a database or is
// damaged is moved aside under a name with the time, never deleted, and a new record begun.
class SqliteHistoryStore final : public HistoryStore {
  public:
    explicit SqliteHistoryStore(std::string path = kHistoryFileName);
    ~SqliteHistoryStore() override;
    SqliteHistoryStore(const SqliteHistoryStore&) = delete;
    SqliteHistoryStore& operator=(const SqliteHistoryStore&) = delete;

    StoreOpening open() override;
    bool write(const HistoryEntry* entries, std::size_t count) override;
    bool readSince(int64_t fromMs, const std::function<void(const HistoryEntry&)>& each) override;
    bool removeBefore(int64_t beforeMs) override;
    const char* lastError() const override { return error_.c_str(); }

  private:
    // Agent rows written by one statement in a run of them.
    static constexpr std::size_t kAgentsPerInsert = 32;

    enum class Attempt { Opened, Damaged, Refused };
    Attempt tryOpen(StoreOpening& opening);
    bool prepareStatements();
    static std::size_t agentRunAt(const HistoryEntry* entries, std::size_t count);
    bool writeAgents(const HistoryEntry* entries);
    bool writeOne(const HistoryEntry& entry);
    static void bindAgent(sqlite3_stmt* statement, int before, const HistoryEntry& entry);
    static bool stepOnce(sqlite3_stmt* statement);
    bool execute(const char* sql);
    void noteError();
    void rollBackIfOpen();
    void close();
    // Renames the file (and its journal) to <path>.damaged-<date>-<time>; false when it
    // could not.
    bool moveAside(FixedText<255>& movedTo);

    const std::string path_;
    sqlite3* database_ = nullptr;
    sqlite3_stmt* insertAgent_ = nullptr;
    sqlite3_stmt* insertAgents_ = nullptr;
    sqlite3_stmt* insertLink_ = nullptr;
    FixedText<255> error_;
};
