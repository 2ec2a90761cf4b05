// SPDX-License-Identifier: MIT
#include "history/history_row_reader.h"

#include <sqlite3.h>

#include <cstring>

namespace {

constexpr const char* kSelectAgents =
    "SELECT received_ms, agent_id, name, mode, mode_code, mode_start, extension, extension_state,"
    " queues"
    " FROM agent_change WHERE received_ms >= ? ORDER BY received_ms, id";
constexpr const char* kSelectLinks =
    "SELECT received_ms, kind FROM link_event WHERE received_ms >= ? ORDER BY received_ms, id";

template <std::size_t Capacity>
void readText(sqlite3_stmt* statement, int column, FixedText<Capacity>& text) {
    // The bytes are read as stored, whether the column is TEXT or BLOB, as name is.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    const std::size_t size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
    // Longer values are cut to Capacity; for example, 40 bytes into FixedText<31> keep 31.
    const std::size_t kept = size < Capacity ? size : Capacity;
    if (kept > 0) std::memcpy(text.text, bytes, kept);
    text.text[kept] = '\0';
}

}  // namespace

// Both statements take the same lower bound on received_ms.
HistoryRowReader::HistoryRowReader(sqlite3* database, int64_t fromMs) {
    prepared_ = sqlite3_prepare_v2(database, kSelectAgents, -1, &agents_, nullptr) == SQLITE_OK &&
                sqlite3_prepare_v2(database, kSelectLinks, -1, &links_, nullptr) == SQLITE_OK;
    if (!prepared_) return;
    sqlite3_bind_int64(agents_, 1, fromMs);
    sqlite3_bind_int64(links_, 1, fromMs);
}

HistoryRowReader::~HistoryRowReader() {
    // sqlite3_finalize on a null statement does nothing, so this also holds when preparing failed.
    sqlite3_finalize(agents_);
    sqlite3_finalize(links_);
}

// Merges the two result sets, each ordered by received_ms, into one stream in time order. Returns
// false on any step error, after the entries already passed to `each`.
bool HistoryRowReader::forEach(const std::function<void(const HistoryEntry&)>& each) {
    if (!prepared_) return false;
    bool moreAgents = false;
    bool moreLinks = false;
    if (!step(agents_, moreAgents) || !step(links_, moreLinks)) return false;
    HistoryEntry entry;
    while (moreAgents || moreLinks) {
        // On equal times the link event goes first; for example, a link at 500 comes before an
        // agent change at 500.
        const bool linkFirst = moreLinks && (!moreAgents || sqlite3_column_int64(links_, 0) <=
                                                                sqlite3_column_int64(agents_, 0));
        if (linkFirst) {
            readLink(entry);
            each(entry);
            if (!step(links_, moreLinks)) return false;
        } else {
            readAgent(entry);
            each(entry);
            if (!step(agents_, moreAgents)) return false;
        }
    }
    return true;
}

bool HistoryRowReader::step(sqlite3_stmt* statement, bool& more) {
    const int code = sqlite3_step(statement);
    more = code == SQLITE_ROW;
    // Only SQLITE_ROW and SQLITE_DONE count as success; any other code ends the read.
    return more || code == SQLITE_DONE;
}

void HistoryRowReader::readAgent(HistoryEntry& entry) const {
    entry.kind = HistoryEntry::Kind::Agent;
    entry.receivedMs = sqlite3_column_int64(agents_, 0);
    readText(agents_, 1, entry.agentId);
    readText(agents_, 2, entry.name);
    readText(agents_, 3, entry.mode);
    entry.modeCode = sqlite3_column_int(agents_, 4);
    entry.modeStart = sqlite3_column_int64(agents_, 5);
    readText(agents_, 6, entry.extension);
    readText(agents_, 7, entry.extensionState);
    readText(agents_, 8, entry.queues);
}

void HistoryRowReader::readLink(HistoryEntry& entry) const {
    entry.kind = HistoryEntry::Kind::Link;
    entry.receivedMs = sqlite3_column_int64(links_, 0);
    // The kind is stored as its integer value and cast back.
    entry.event = static_cast<LinkEventKind>(sqlite3_column_int(links_, 1));
}
