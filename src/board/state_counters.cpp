// SPDX-License-Identifier: MIT
#include "board/state_counters.h"

#include <algorithm>
#include <cstring>

#include "board/agent_columns.h"
#include "board/duration_text.h"

namespace {
// A row whose id the table does not hold (it cannot happen) counts as another mode.
constexpr int32_t kNotInTable = AgentTable::kCapacity;
// The chip of titles beyond kMaxChips comes after every mode.
constexpr int32_t kMoreOrder = kModeOther + 1;

bool comesBefore(const StateCounters::Chip& a, const StateCounters::Chip& b) {
    if (a.order != b.order) return a.order < b.order;
    return std::strcmp(a.title.c_str(), b.title.c_str()) < 0;
}
}  // namespace

void StateCounters::recount() {
    chipCount_ = 0;
    shown_ = std::max(rows_.rowcount() - 1, 0);
    int32_t nextIndex = 0;
    for (int32_t row = 1; row < rows_.rowcount(); ++row) nextIndex = countRow(row, nextIndex) + 1;
    putChipsInStateOrder();
    loggedOut_ = 0;
    for (int32_t index = 0; index < table_.count(); ++index) {
        if (table_.record(index).loggedout == 1) ++loggedOut_;
    }
}

int32_t StateCounters::countRow(int32_t row, int32_t likelyIndex) {
    const char* id = grid_.getCellText(row, kColumnId);
    const char* mode = grid_.getCellText(row, kColumnMode);
    if (id == nullptr || mode == nullptr) return likelyIndex;
    const int32_t index = tableIndexOf(id, likelyIndex);
    Chip& chip = chipFor(mode, index >= 0 ? index : kNotInTable);
    ++chip.count;
    int64_t seconds = 0;
    const char* duration = grid_.getCellText(row, kColumnDuration);
    if (duration != nullptr && readDuration(duration, seconds))
        chip.longestSeconds = std::max(chip.longestSeconds, seconds);
    return index >= 0 ? index : likelyIndex;
}

// Rows mostly follow the table's order, so the record after the last row's is tried first:
// a search of the table for every row would cost more than the rest of the count.
int32_t StateCounters::tableIndexOf(const char* id, int32_t likelyIndex) const {
    if (likelyIndex < table_.count() &&
        std::strcmp(table_.record(likelyIndex).agentid.c_str(), id) == 0)
        return likelyIndex;
    return table_.findAgent(id);
}

StateCounters::Chip& StateCounters::chipFor(const char* title, int32_t index) {
    for (int at = 0; at < chipCount_; ++at) {
        Chip& chip = chips_[at];
        if (chip.title == title) return chip;
    }
    if (chipCount_ == kMaxChips) {
        Chip& more = chips_[kMaxChips - 1];
        if (!(more.title == kMoreTitle)) {
            more.title.assign(kMoreTitle);
            more.colours = ColourPair{};
            more.order = kMoreOrder;
        }
        return more;
    }
    Chip& chip = chips_[chipCount_++];
    chip = Chip{};
    chip.title.assign(title);
    chip.order = kModeOther;
    if (index != kNotInTable) {
        const AgentRecord& record = table_.record(index);
        chip.colours = renderer_.modeColours(record);
        chip.order = record.modecode;
    }
    return chip;
}

void StateCounters::putChipsInStateOrder() {
    std::sort(chips_, chips_ + chipCount_, comesBefore);
}
