// SPDX-License-Identifier: MIT
#include "web/wallboard_feed.h"

#include "board/agent_columns.h"
#include "board/duration_text.h"
#include "web/json_text.h"

namespace {

void appendKey(std::string& out, const char* key) {
    out += '"';
    out += key;
    out += "\":";
}

// "key":[...] with one value per column, written by `write(column)`.
template <typename Write>
void appendCells(std::string& out, const char* key, Write write) {
    appendKey(out, key);
    out += '[';
    for (int32_t column = 0; column < WallboardGrid::kColumns; ++column) {
        if (column != 0) out += ',';
        write(column);
    }
    out += ']';
}

// The mode's number in the options file (1 READY ... 14 LOGGEDOUT, 15 other modes), by
// which the page orders its counters.
int32_t stateNumber(const AgentRecord& record) {
    // A modecode outside 0..kModeOther, a negative one included, gets the same number as
    // kModeOther.
    return record.modecode >= 0 && record.modecode <= kModeOther ? record.modecode + 1
                                                                 : kModeOther + 1;
}

}  // namespace

void WallboardFeed::setLinkState(const char* text, bool stale) {
    // Setting the same text and flag again changes nothing, so the position stays put and viewers
    // are sent nothing for it.
    if (linkText_ == text && stale_ == stale) return;
    linkText_.assign(text);
    stale_ = stale;
    // The counter feeds position().link, so any real change makes the position differ from the one
    // viewers saw.
    ++linkChanges_;
}

void WallboardFeed::writeSnapshot(std::string& out) {
    writeMessage("snapshot", 0, out);
}

void WallboardFeed::writeChangesSince(const FeedPosition& seen, std::string& out) {
    writeMessage("changes", seen.rows, out);
}

bool WallboardFeed::mostRowsChangedSince(const FeedPosition& seen) const {
    // The header row counts like any other. With 10 rows, 6 changed gives 12 > 10 and true; 5
    // changed gives 10 and false.
    int32_t changed = 0;
    for (int32_t index = 0; index < grid_.rowCount(); ++index) {
        if (grid_.row(index).version > seen.rows) ++changed;
    }
    return changed * 2 > grid_.rowCount();
}

void WallboardFeed::writeHealth(std::string& out) const {
    // Unlike the messages, health does not recount the counters, which lets it stay const.
    out.clear();
    out += '{';
    writeLink(out);
    out += ',';
    appendKey(out, "agents");
    appendJsonNumber(out, table_.count());
    out += '}';
}

// A snapshot is the changes since the very beginning: every row, the header row included.
void WallboardFeed::writeMessage(const char* type, uint64_t rowsSince, std::string& out) {
    // Only rows whose version is greater than rowsSince are written. A rowsSince of 0 writes every
    // row, so a snapshot and a position that has seen no row both get all of them. Removed rows
    // are not listed; rowCount tells the page where the rows now end.
    out.clear();
    out += "{\"type\":\"";
    out += type;
    out += "\",";
    appendKey(out, "now");
    appendJsonNumber(out, clock_.nowSeconds());
    out += ',';
    appendKey(out, "rowCount");
    appendJsonNumber(out, grid_.rowCount());
    out += ',';
    appendKey(out, "rows");
    out += '[';
    bool first = true;
    // Without mirroring, the grid's row count stays 0, so no row is read and the message carries
    // none.
    for (int32_t index = 0; index < grid_.rowCount(); ++index) {
        if (rowsSince != 0 && grid_.row(index).version <= rowsSince) continue;
        if (!first) out += ',';
        first = false;
        writeRow(index, out);
    }
    out += "],";
    writeCounters(out);
    out += ',';
    writeLink(out);
    out += '}';
}

void WallboardFeed::writeRow(int32_t index, std::string& out) const {
    const WallboardGrid::Row& row = grid_.row(index);
    out += '{';
    appendKey(out, "i");
    appendJsonNumber(out, index);
    out += ',';
    appendCells(out, "t",
                [&](int32_t column) { appendJsonString(out, grid_.text(index, column)); });
    out += ',';
    appendCells(out, "f", [&](int32_t column) { appendJsonColour(out, row.cells[column].fore); });
    out += ',';
    appendCells(out, "b", [&](int32_t column) { appendJsonColour(out, row.cells[column].back); });
    // The header row carries only its texts and colours; it has no agent.
    if (index == 0) {
        out += '}';
        return;
    }
    // The agent is found by the text of its ID column. When none matches, start falls back to the
    // held time or 0, out becomes false and state becomes 0.
    const int32_t agent = table_.findAgent(grid_.text(index, kColumnId));
    const AgentRecord* record = agent >= 0 ? &table_.record(agent) : nullptr;
    // A held time, when set, is what the Duration cell counts from; otherwise it counts from the
    // agent's time in mode.
    const uint32_t start = row.heldSince != 0 ? row.heldSince : (record ? record->modetime : 0);
    out += ',';
    appendKey(out, "start");
    appendJsonNumber(out, start);
    out += ',';
    appendKey(out, "held");
    appendJsonBool(out, row.heldSince != 0);
    out += ',';
    appendKey(out, "alarm");
    // text() gives "" rather than null, so the first character can always be read; an empty
    // Duration is not an alarm.
    appendJsonBool(out, grid_.text(index, kColumnDuration)[0] == kAlarmMarker);
    out += ',';
    appendKey(out, "out");
    appendJsonBool(out, record != nullptr && record->loggedout != 0);
    out += ',';
    appendKey(out, "state");
    appendJsonNumber(out, record != nullptr ? stateNumber(*record) : 0);
    out += '}';
}

// The board's own totals, as the window's strip shows them. The chips are counted by the page
// from the rows it shows, so that they follow its own filters and its frozen clock.
void WallboardFeed::writeCounters(std::string& out) {
    // The totals are counted afresh for each message, which is why this method and the message
    // writers that call it are not const.
    counters_.recount();
    appendKey(out, "counters");
    out += '{';
    appendKey(out, "coloured");
    appendJsonBool(out, counters_.coloured());
    out += ',';
    appendKey(out, "visible");
    appendJsonNumber(out, counters_.shownAgents());
    out += ',';
    appendKey(out, "all");
    appendJsonNumber(out, counters_.allAgents());
    out += ',';
    appendKey(out, "loggedOut");
    appendJsonNumber(out, counters_.loggedOutAgents());
    out += ',';
    appendKey(out, "inAlarm");
    appendJsonNumber(out, counters_.agentsInAlarm());
    out += '}';
}

// Both the messages and health write the link this way, so it reads the same in each.
void WallboardFeed::writeLink(std::string& out) const {
    appendKey(out, "link");
    appendJsonString(out, linkText_.c_str());
    out += ',';
    appendKey(out, "stale");
    appendJsonBool(out, stale_);
}
