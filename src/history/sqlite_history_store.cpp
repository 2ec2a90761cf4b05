// SPDX-License-Identifier: MIT
#include "history/sqlite_history_store.h"

#include <sqlite3.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "history/history_row_reader.h"
#include "history/history_schema.h"
#include "settings/rename_without_replacing.h"

namespace {

constexpr const char* kInsertAgent =
    "INSERT INTO agent_change (received_ms, agent_id, name, mode, mode_code, mode_start,"
    " extension, extension_state, queues) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr const char* kInsertLink = "INSERT INTO link_event (received_ms, kind) VALUES (?, ?)";

void bindText(sqlite3_stmt* statement, int column, const char* text) {
    sqlite3_bind_text(statement, column, text, -1, SQLITE_STATIC);
}

// What the supervisor is told, cut to the note's room.
[[gnu::format(printf, 2, 3)]] void writeNote(FixedText<255>& note, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(note.text, sizeof note.text, format, args);
    va_end(args);
}

bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool isLocked(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

SqliteHistoryStore::SqliteHistoryStore(std::string path) : path_(std::move(path)) {}

SqliteHistoryStore::~SqliteHistoryStore() {
    close();
}

StoreOpening SqliteHistoryStore::open() {
    StoreOpening opening;
    Attempt attempt = tryOpen(opening);
    if (attempt != Attempt::Damaged) return opening;
    FixedText<255> movedTo;
    if (!moveAside(movedTo)) {
        writeNote(opening.note, "History off: %s is damaged and cannot be moved aside",
                  path_.c_str());
        return opening;
    }
    attempt = tryOpen(opening);
    if (attempt == Attempt::Opened) {
        writeNote(opening.note, "History: %s was damaged, moved to %s; a new record begins",
                  path_.c_str(), movedTo.c_str());
    }
    return opening;
}

SqliteHistoryStore::Attempt SqliteHistoryStore::tryOpen(StoreOpening& opening) {
    close();
    opening = StoreOpening{};
    int code =
        sqlite3_open_v2(path_.c_str(), &database_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The lock is taken by the first write and held: a second board is refused at once.
    if (code == SQLITE_OK) code = execute("PRAGMA locking_mode = EXCLUSIVE") ? 0 : 1;
    if (code == SQLITE_OK) code = execute("PRAGMA journal_mode = WAL") ? 0 : 1;
    if (code == SQLITE_OK) code = execute("PRAGMA synchronous = NORMAL") ? 0 : 1;
    if (code == SQLITE_OK) code = execute("BEGIN IMMEDIATE") ? 0 : 1;
    SchemaOutcome schema = SchemaOutcome::Failed;
    if (code == SQLITE_OK) {
        schema = bringSchemaUpToDate(database_);
        if (schema == SchemaOutcome::UpToDate && execute("COMMIT") && prepareStatements()) {
            opening.opened = true;
            return Attempt::Opened;
        }
    }
    noteError();
    const int failure = database_ != nullptr ? sqlite3_extended_errcode(database_) : SQLITE_NOMEM;
    close();
    if (schema == SchemaOutcome::Newer) {
        writeNote(opening.note, "History off: %s was written by a newer Brevix", path_.c_str());
    } else if (isDamage(failure)) {
        return Attempt::Damaged;
    } else if (isLocked(failure)) {
        writeNote(opening.note, "History off: %s is in use by another board", path_.c_str());
    } else {
        writeNote(opening.note, "History off: %s cannot be used (%s)", path_.c_str(),
                  error_.c_str());
    }
    return Attempt::Refused;
}

bool SqliteHistoryStore::prepareStatements() {
    return sqlite3_prepare_v2(database_, kInsertAgent, -1, &insertAgent_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(database_, kInsertLink, -1, &insertLink_, nullptr) == SQLITE_OK;
}

bool SqliteHistoryStore::write(const HistoryEntry* entries, std::size_t count) {
    if (!execute("BEGIN")) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!writeOne(entries[i])) {
            noteError();
            rollBackIfOpen();
            return false;
        }
    }
    if (execute("COMMIT")) return true;
    rollBackIfOpen();
    return false;
}

// SQLite rolls a transaction back by itself on some errors (a full disk among them); a
// ROLLBACK then would fail and put its own message in place of the cause.
void SqliteHistoryStore::rollBackIfOpen() {
    if (sqlite3_get_autocommit(database_) == 0) {
        sqlite3_exec(database_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

bool SqliteHistoryStore::writeOne(const HistoryEntry& entry) {
    sqlite3_stmt* statement = entry.kind == HistoryEntry::Kind::Agent ? insertAgent_ : insertLink_;
    sqlite3_bind_int64(statement, 1, entry.receivedMs);
    if (entry.kind == HistoryEntry::Kind::Agent) {
        bindText(statement, 2, entry.agentId.c_str());
        sqlite3_bind_blob(statement, 3, entry.name.c_str(),
                          static_cast<int>(std::strlen(entry.name.c_str())), SQLITE_STATIC);
        bindText(statement, 4, entry.mode.c_str());
        sqlite3_bind_int(statement, 5, entry.modeCode);
        sqlite3_bind_int64(statement, 6, entry.modeStart);
        bindText(statement, 7, entry.extension.c_str());
        bindText(statement, 8, entry.extensionState.c_str());
        bindText(statement, 9, entry.queues.c_str());
    } else {
        sqlite3_bind_int(statement, 2, static_cast<int>(entry.event));
    }
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    return done;
}

bool SqliteHistoryStore::readSince(int64_t fromMs,
                                   const std::function<void(const HistoryEntry&)>& each) {
    HistoryRowReader rows(database_, fromMs);
    const bool read = rows.forEach(each);
    if (!read) noteError();
    return read;
}

bool SqliteHistoryStore::removeBefore(int64_t beforeMs) {
    char sql[160];
    std::snprintf(sql, sizeof sql,
                  "DELETE FROM agent_change WHERE received_ms < %lld;"
                  "DELETE FROM link_event WHERE received_ms < %lld",
                  static_cast<long long>(beforeMs), static_cast<long long>(beforeMs));
    return execute(sql);
}

bool SqliteHistoryStore::execute(const char* sql) {
    if (sqlite3_exec(database_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    noteError();
    return false;
}

void SqliteHistoryStore::noteError() {
    error_.assign(database_ != nullptr ? sqlite3_errmsg(database_) : "out of memory");
}

void SqliteHistoryStore::close() {
    sqlite3_finalize(insertAgent_);
    sqlite3_finalize(insertLink_);
    insertAgent_ = nullptr;
    insertLink_ = nullptr;
    sqlite3_close(database_);
    database_ = nullptr;
}

bool SqliteHistoryStore::moveAside(FixedText<255>& movedTo) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    writeNote(movedTo, "%s.damaged-%s", path_.c_str(), stamp);
    if (!renameWithoutReplacing(path_.c_str(), movedTo.c_str())) return false;
    // The journal belongs to the damaged file; a new record must not take it up.
    const std::string journal = path_ + "-wal";
    const std::string journalTo = std::string(movedTo.c_str()) + "-wal";
    renameWithoutReplacing(journal.c_str(), journalTo.c_str());
    return true;
}
