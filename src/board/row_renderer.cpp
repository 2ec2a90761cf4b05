// SPDX-License-Identifier: MIT
#include "board/row_renderer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "board/agent_columns.h"

namespace {
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
// A band whose end is -1 has no upper end.
constexpr int32_t kNoBandEnd = -1;

// Slot 0 belongs to any code outside the table; code c has slot c + 1.
int slotOf(int32_t code, int32_t lastCode) {
    // For example, code -1 gives slot 0 and code 2 gives slot 3.
    return code >= 0 && code <= lastCode ? code + 1 : 0;
}

bool bandHolds(const ThresholdBand& band, int64_t duration) {
    // Bands are half-open: with from 60 and to 120, a duration of 119 holds and 120 does not.
    return band.from <= duration && (band.to == kNoBandEnd || duration < band.to);
}
}  // namespace

// writeId 1 also writes the id cell. With redrawSaveMode set, redraw is off for all the cell
// writes and on again at the end.
void RowRenderer::drawAgentRow(const AgentRecord& record, int32_t row, int writeId) {
    const bool saveRedraw = settings_.redrawSaveMode != 0;
    if (saveRedraw) grid_.setRedraw(false);
    if (writeId == 1) grid_.setCellText(row, kColumnId, record.agentid.c_str());
    // The colour setters take no row, so the current row set here is where drawColouredCells'
    // colours land.
    grid_.setCurrentRow(row);
    grid_.setCellText(row, kColumnName, record.agentname.c_str());

    const int64_t duration = durationOf(record);
    char durationText[16];
    formatDuration(duration, durationText);
    // check is called first; the marker then replaces only a leading space, so text that starts
    // otherwise keeps its first character.
    if (alarms_ != nullptr && alarms_->check(record, duration) && durationText[0] == ' ') {
        durationText[0] = kAlarmMarker;
    }
    if (settings_.colors) {
        drawColouredCells(record, row, duration, durationText);
    } else {
        grid_.setCellText(row, kColumnMode, record.mode.c_str());
        grid_.setCellText(row, kColumnDuration, durationText);
        grid_.setCellText(row, kColumnExtState, record.dnstate.c_str());
    }
    grid_.setCellText(row, kColumnExtension, record.extension.c_str());
    grid_.setCellText(row, kColumnQueues, record.queues.c_str());
    // The held-since time is 0 unless countsHeldTime holds.
    grid_.setCellHeldSince(row, kColumnDuration, countsHeldTime(record) ? record.heldtime : 0);
    if (saveRedraw) grid_.setRedraw(true);
}

bool RowRenderer::countsHeldTime(const AgentRecord& record) const {
    // Held time counts only when it is nonzero and showHeldTime is set.
    return record.heldtime != 0 && settings_.showHeldTime;
}

int64_t RowRenderer::durationOf(const AgentRecord& record) const {
    const uint32_t start = countsHeldTime(record) ? record.heldtime : record.modetime;
    // Seconds since the chosen start; for example, now 1000 and modetime 940 give 60.
    return clock_.nowSeconds() - static_cast<int64_t>(start);
}

void RowRenderer::drawColouredCells(const AgentRecord& record, int32_t row, int64_t duration,
                                    const char* durationText) {
    // Slot 0, for a code outside the table, later makes durationColours return black on white.
    const int modeSlot = slotOf(record.modecode, kModeOther);
    grid_.setCurrentColumn(kColumnMode);
    setCellColours(modeColours(record));
    grid_.setCellText(row, kColumnMode, record.mode.c_str());

    grid_.setCurrentColumn(kColumnDuration);
    setCellColours(durationColours(modeSlot, duration));
    grid_.setCellText(row, kColumnDuration, durationText);

    grid_.setCurrentColumn(kColumnExtState);
    // The extension state has its own table, ending at kExtHeld.
    setCellColours(tables_.extColours.slot[slotOf(record.extstatecode, kExtHeld)]);
    grid_.setCellText(row, kColumnExtState, record.dnstate.c_str());
}

ColourPair RowRenderer::modeColours(const AgentRecord& record) const {
    return tables_.agentColours.slot[slotOf(record.modecode, kModeOther)];
}

// The first band, in table order, that holds the duration wins. For example, with bands [0,60) and
// [60,-1), a duration of 90 takes the second band's colours. When no band holds, the result is
// black on white.
ColourPair RowRenderer::durationColours(int modeSlot, int64_t duration) const {
    const ColourPair blackOnWhite{kBlack, kWhite};
    if (modeSlot == 0) return blackOnWhite;
    const ThresholdTable::Slot& slot = tables_.thresholds.slot[modeSlot];
    // A count outside 0..3 must not read past the bands.
    const int bands = std::clamp(slot.count, 0, ThresholdTable::kMaxBands);
    // Only the first `bands` entries are tried, so a count of 0 always gives black on white.
    for (int band = 0; band < bands; ++band) {
        if (bandHolds(slot.bands[band], duration)) return slot.bands[band].colours;
    }
    return blackOnWhite;
}

void RowRenderer::setCellColours(const ColourPair& colours) {
    grid_.setCellForeColour(colours.fore);
    grid_.setCellBackColour(colours.back);
}
