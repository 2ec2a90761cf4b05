// SPDX-License-Identifier: MIT
#include "board/row_placement.h"

#include <cstring>

#include "board/agent_id.h"

namespace {
// Row 0 is the header row, so 0 never names a data row and can stand for "not on the grid".
constexpr int32_t kNoRow = 0;
constexpr int32_t kHeaderRows = 1;
constexpr int32_t kIdColumn = 0;
}  // namespace

// Shows, appends or removes one agent's row to match the filters. The queue filter is read only
// when the logged-out and count filters leave the row shown.
void RowPlacement::placeAgentRow(const AgentRecord& record) {
    const int32_t row = findRow(record);
    bool hidden = hiddenByLoggedOut(record) || hiddenByCountFilter(record);
    if (!hidden) {
        QueueFilter filter;
        readQueueFilter(filter);
        hidden = hiddenByQueueFilter(record, filter);
    }
    if (!hidden) {
        if (row == kNoRow) {
            appendRow(record);
        } else {
            // The row was found by its id, so the id cell already holds it and writeId 0 skips
            // writing it again.
            renderer_.drawAgentRow(record, row, 0);
        }
    } else if (row != kNoRow) {
        removeRowOf(row);
    }
    // A single row passes false here; a full refresh passes true.
    if (alarms_ != nullptr) alarms_->rowsDrawn(false);
}

// Works in two passes. The first marks each record hidden or not and counts the visible ones; the
// grid is resized once; the second draws the visible records in table order from row 1. For
// example, 5 records with 2 hidden give 3 visible, a row count of 4 and rows 1..3.
void RowPlacement::refreshAgentRows() {
    QueueFilter filter;
    readQueueFilter(filter);
    int32_t visible = 0;
    for (int32_t index = 0; index < table_.count(); ++index) {
        AgentRecord& record = table_.record(index);
        const bool hidden = hiddenByLoggedOut(record) || hiddenByCountFilter(record) ||
                            hiddenByQueueFilter(record, filter);
        record.hidden = hidden ? 1 : 0;
        if (!hidden) ++visible;
    }
    // The grid is resized only when the count changes.
    if (visible + kHeaderRows != rowcount_) grid_.setRowCount(visible + kHeaderRows);
    rowcount_ = visible + kHeaderRows;

    int32_t row = kHeaderRows;
    for (int32_t index = 0; index < table_.count(); ++index) {
        const AgentRecord& record = table_.record(index);
        // Rows shift with the filter, so every id cell is written again (writeId 1).
        if (record.hidden == 0) renderer_.drawAgentRow(record, row++, 1);
    }
    if (alarms_ != nullptr) alarms_->rowsDrawn(true);
}

// The grid answers the search itself (it may keep the ids in a form quicker to search); the
// comparison is sameAgentId's: the ids' first characters up to an id's capacity.
int32_t RowPlacement::findRow(const AgentRecord& record) const {
    // The search covers rows kHeaderRows up to rowcount_, so the header never matches.
    const int32_t row = grid_.findRowWithText(kIdColumn, record.agentid.c_str(), kAgentIdLength,
                                              kHeaderRows, rowcount_);
    // A negative answer from the grid means no row holds the id.
    return row < 0 ? kNoRow : row;
}

bool RowPlacement::hiddenByLoggedOut(const AgentRecord& record) const {
    // Hides only when the setting is nonzero and loggedout is exactly 1.
    return settings_.hideLoggedOut != 0 && record.loggedout == 1;
}

bool RowPlacement::hiddenByCountFilter(const AgentRecord& record) const {
    // A missing or empty count filter hides nothing.
    return countFilter_ != nullptr && !countFilter_->empty() && !countFilter_->passes(record);
}

bool RowPlacement::hiddenByQueueFilter(const AgentRecord& record, const QueueFilter& filter) {
    // A substring match: an empty filter hides nothing, and filter "12" shows any record whose
    // queues contain "12" anywhere, such as "5,120".
    return !filter.empty() && std::strstr(record.queues.c_str(), filter.c_str()) == nullptr;
}

void RowPlacement::readQueueFilter(QueueFilter& filter) const {
    queueFilter_.readQueueFilter(filter.text, QueueFilter::capacity);
}

void RowPlacement::appendRow(const AgentRecord& record) {
    // The new row takes the old count as its index; for example, a count of 4 gives row 4 and a
    // new count of 5.
    const int32_t row = rowcount_;
    grid_.setRowCount(rowcount_ + 1);
    ++rowcount_;
    renderer_.drawAgentRow(record, row, 1);
}

void RowPlacement::removeRowOf(int32_t row) {
    // The header row cannot be removed, so the last data row goes by shrinking the grid.
    if (rowcount_ == kHeaderRows + 1) {
        grid_.setRowCount(kHeaderRows);
    } else {
        // rowcount_ is decremented below in both branches, so it stays equal to the grid's row
        // count.
        grid_.removeRow(row);
    }
    --rowcount_;
}
