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

// The single-row insert; its text also heads the multi-row statement, which appends further value
// groups to it.
constexpr const char* kInsertAgent =
    "INSERT INTO agent_change (received_ms, agent_id, name, mode, mode_code, mode_start,"
    " extension, extension_state, queues) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr const char* kInsertLink = "INSERT INTO link_event (received_ms, kind) VALUES (?, ?)";
// Parameters per agent row: bindAgent shifts each row of the multi-row statement by this many, so
// row 2 of a run binds parameters 19 to 27.
constexpr int kAgentColumns = 9;

// One statement for a run of agent rows: a statement's own cost (its start, its cursors, its
// end) is then paid once for the run, not once for every row.
std::string insertAgentsSql(std::size_t rows) {
    std::string sql = kInsertAgent;
    // Example: rows = 3 gives the head's group and two more, 27 parameters in all; rows of 0 or 1
    // leave just the single-row text.
    for (std::size_t row = 1; row < rows; ++row) sql += ", (?, ?, ?, ?, ?, ?, ?, ?, ?)";
    return sql;
}

// Memory statistics cost a lock on every allocation, and the record reads none. Once, before
// the first connection, as SQLite wants it.
void leaveOutMemoryStatistics() {
    // A function-local static is initialised once per process, and thread-safely, so the
    // configuration call runs only on the first open.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}

void bindText(sqlite3_stmt* statement, int column, const char* text) {
    // SQLITE_STATIC means SQLite keeps a pointer to the entry's own buffer without copying it, so
    // the entry must stay unchanged until the statement has been stepped and reset, which writeOne
    // and writeAgents do before they return; -1 means the text runs to its terminating zero.
    sqlite3_bind_text(statement, column, text, -1, SQLITE_STATIC);
}

// What the supervisor is told, cut to the note's room.
[[gnu::format(printf, 2, 3)]] void writeNote(FixedText<255>& note, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // vsnprintf cuts an overlong note to the buffer and still ends it with a zero.
    std::vsnprintf(note.text, sizeof note.text, format, args);
    va_end(args);
}

bool isDamage(int code) {
    // An extended result code carries its primary code in the low byte, so the mask lets every
    // extended variant of SQLITE_CORRUPT or SQLITE_NOTADB count as damage.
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
    leaveOutMemoryStatistics();
    StoreOpening opening;
    Attempt attempt = tryOpen(opening);
    // Only a damaged file leads to moving it aside and trying again; an opened or refused attempt
    // returns with the note tryOpen wrote.
    if (attempt != Attempt::Damaged) return opening;
    FixedText<255> movedTo;
    if (!moveAside(movedTo)) {
        writeNote(opening.note, "History off: %s is damaged and cannot be moved aside",
                  path_.c_str());
        return opening;
    }
    // A second attempt on a new file. If it is refused, its own note stands; if it reports damage
    // again, the opening comes back unopened with an empty note.
    attempt = tryOpen(opening);
    if (attempt == Attempt::Opened) {
        writeNote(opening.note, "History: %s was damaged, moved to %s; a new record begins",
                  path_.c_str(), movedTo.c_str());
    }
    return opening;
}

SqliteHistoryStore::Attempt SqliteHistoryStore::tryOpen(StoreOpening& opening) {
    // Starting from nothing lets the attempt after moveAside reuse this path; resetting `opening`
    // drops the first attempt's note.
    close();
    opening = StoreOpening{};
    int code =
        sqlite3_open_v2(path_.c_str(), &database_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The lock is taken by the first write and held: a second board is refused at once.
    if (code == SQLITE_OK) code = execute("PRAGMA locking_mode = EXCLUSIVE") ? 0 : 1;
    // Any failure sets `code` to 1, which only means not OK, so the later steps are skipped; the
    // real cause is read back from the connection below.
    if (code == SQLITE_OK) code = execute("PRAGMA journal_mode = WAL") ? 0 : 1;
    if (code == SQLITE_OK) code = execute("PRAGMA synchronous = NORMAL") ? 0 : 1;
    // The schema steps and their COMMIT form one transaction. Its write lock also makes a file
    // held by another board fail here as busy, which isLocked turns into the in-use note.
    if (code == SQLITE_OK) code = execute("BEGIN IMMEDIATE") ? 0 : 1;
    SchemaOutcome schema = SchemaOutcome::Failed;
    if (code == SQLITE_OK) {
        schema = bringSchemaUpToDate(database_);
        // COMMIT and preparing run only when the schema is current; a file written by a newer
        // board is neither committed to nor written.
        if (schema == SchemaOutcome::UpToDate && execute("COMMIT") && prepareStatements()) {
            opening.opened = true;
            return Attempt::Opened;
        }
    }
    noteError();
    // The code is read before close() drops the connection. A null connection means
    // sqlite3_open_v2 could not allocate one, hence SQLITE_NOMEM.
    const int failure = database_ != nullptr ? sqlite3_extended_errcode(database_) : SQLITE_NOMEM;
    close();
    // Newer is checked first, whatever the error code. A damaged file returns without a note, so
    // that open() can move it aside.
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
    // 32 rows of 9 give the multi-row statement 288 parameters.
    const std::string insertAgents = insertAgentsSql(kAgentsPerInsert);
    return sqlite3_prepare_v2(database_, kInsertAgent, -1, &insertAgent_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(database_, insertAgents.c_str(), -1, &insertAgents_, nullptr) ==
               SQLITE_OK &&
           sqlite3_prepare_v2(database_, kInsertLink, -1, &insertLink_, nullptr) == SQLITE_OK;
}

bool SqliteHistoryStore::write(const HistoryEntry* entries, std::size_t count) {
    if (!execute("BEGIN")) return false;
    for (std::size_t i = 0; i < count;) {
        // Example: 40 agents, a link event, then 3 agents. The first 32 agents go in one
        // statement. At i = 32 the run is 8, short of 32, so those 8, the link event and the last
        // 3 agents are each written singly: 12 single statements.
        const std::size_t run = agentRunAt(entries + i, count - i);
        const bool written =
            run == kAgentsPerInsert ? writeAgents(entries + i) : writeOne(entries[i]);
        if (!written) {
            noteError();
            rollBackIfOpen();
            return false;
        }
        // Advance past the whole run only when the multi-row statement took it; otherwise past one
        // entry.
        i += run == kAgentsPerInsert ? run : 1;
    }
    if (execute("COMMIT")) return true;
    rollBackIfOpen();
    return false;
}

// SQLite rolls a transaction back by itself on some errors (a full disk among them); a
// ROLLBACK then would fail and put its own message in place of the cause.
void SqliteHistoryStore::rollBackIfOpen() {
    // Autocommit reads zero while a transaction is still open, so ROLLBACK is sent only then.
    if (sqlite3_get_autocommit(database_) == 0) {
        sqlite3_exec(database_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

// The number of agent entries at the start of `entries`, up to one multi-row statement's.
std::size_t SqliteHistoryStore::agentRunAt(const HistoryEntry* entries, std::size_t count) {
    std::size_t run = 0;
    // The run stops at the first link entry, at the end of the batch, or at the multi-row
    // statement's 32 rows.
    while (run < count && run < kAgentsPerInsert &&
           entries[run].kind == HistoryEntry::Kind::Agent) {
        ++run;
    }
    return run;
}

bool SqliteHistoryStore::writeAgents(const HistoryEntry* entries) {
    for (std::size_t row = 0; row < kAgentsPerInsert; ++row) {
        // Row 0 binds parameters 1 to 9, row 1 binds 10 to 18, and row 31 binds 280 to 288.
        bindAgent(insertAgents_, static_cast<int>(row) * kAgentColumns, entries[row]);
    }
    return stepOnce(insertAgents_);
}

bool SqliteHistoryStore::writeOne(const HistoryEntry& entry) {
    if (entry.kind == HistoryEntry::Kind::Agent) {
        bindAgent(insertAgent_, 0, entry);
        return stepOnce(insertAgent_);
    }
    // A link row keeps only its time and the event's numeric value from LinkEventKind.
    sqlite3_bind_int64(insertLink_, 1, entry.receivedMs);
    sqlite3_bind_int(insertLink_, 2, static_cast<int>(entry.event));
    return stepOnce(insertLink_);
}

// Binds an agent row's nine values from parameter `before` + 1 on.
void SqliteHistoryStore::bindAgent(sqlite3_stmt* statement, int before, const HistoryEntry& entry) {
    sqlite3_bind_int64(statement, before + 1, entry.receivedMs);
    bindText(statement, before + 2, entry.agentId.c_str());
    // The name is bound as a blob of its bytes, without the terminator, so the server's bytes are
    // stored as they came, not as text; strlen stops it at the first zero byte.
    sqlite3_bind_blob(statement, before + 3, entry.name.c_str(),
                      static_cast<int>(std::strlen(entry.name.c_str())), SQLITE_STATIC);
    bindText(statement, before + 4, entry.mode.c_str());
    sqlite3_bind_int(statement, before + 5, entry.modeCode);
    sqlite3_bind_int64(statement, before + 6, entry.modeStart);
    bindText(statement, before + 7, entry.extension.c_str());
    bindText(statement, before + 8, entry.extensionState.c_str());
    bindText(statement, before + 9, entry.queues.c_str());
}

bool SqliteHistoryStore::stepOnce(sqlite3_stmt* statement) {
    // Reset comes after every step, whatever the outcome, so the statement can be bound and
    // stepped again for the next row.
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    return done;
}

bool SqliteHistoryStore::readSince(int64_t fromMs,
                                   const std::function<void(const HistoryEntry&)>& each) {
    // The reader's statements live only for this call.
    HistoryRowReader rows(database_, fromMs);
    const bool read = rows.forEach(each);
    if (!read) noteError();
    return read;
}

bool SqliteHistoryStore::removeBefore(int64_t beforeMs) {
    char sql[160];
    // One sqlite3_exec runs both deletes in turn and stops at the first that fails.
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
    // With no connection there is no message to fetch; tryOpen likewise takes a missing connection
    // as an allocation failure.
    error_.assign(database_ != nullptr ? sqlite3_errmsg(database_) : "out of memory");
}

void SqliteHistoryStore::close() {
    // SQLite accepts null here, so close() can run again, as tryOpen and the destructor do. The
    // statements are finalized first, because sqlite3_close will not close a connection that still
    // has prepared statements.
    sqlite3_finalize(insertAgent_);
    sqlite3_finalize(insertAgents_);
    sqlite3_finalize(insertLink_);
    insertAgent_ = nullptr;
    insertAgents_ = nullptr;
    insertLink_ = nullptr;
    sqlite3_close(database_);
    database_ = nullptr;
}

bool SqliteHistoryStore::moveAside(FixedText<255>& movedTo) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    // The local time to the second goes into the new name.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    writeNote(movedTo, "%s.damaged-%s", path_.c_str(), stamp);
    if (!renameWithoutReplacing(path_.c_str(), movedTo.c_str())) return false;
    // The journal belongs to the damaged file; a new record must not take it up.
    const std::string journal = path_ + "-wal";
    const std::string journalTo = std::string(movedTo.c_str()) + "-wal";
    // The result is not checked: there may be no journal to move, and the damaged file has already
    // gone aside.
    renameWithoutReplacing(journal.c_str(), journalTo.c_str());
    return true;
}
