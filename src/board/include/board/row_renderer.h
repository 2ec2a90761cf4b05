// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "board/agent_record.h"
#include "board/duration_alarms.h"
#include "board/duration_text.h"
#include "settings/board_settings.h"
#include "settings/clock.h"
#include "settings/colour_tables.h"
#include "settings/grid_view.h"

// Writes one agent record into one grid row, with its colours when -colors is on.
class RowRenderer {
  public:
    RowRenderer(GridView& grid, const BoardSettings& settings, const OptionTables& tables,
                const Clock& clock)
        : grid_(grid), settings_(settings), tables_(tables), clock_(clock) {}

    // `row` must exist already; writeId 1 also writes the agent id into column 0.
    void drawAgentRow(const AgentRecord& record, int32_t row, int writeId);
    // The colours of the record's Mode cell when -colors is on.
    ColourPair modeColours(const AgentRecord& record) const;
    // The seconds the record's Duration cell shows now.
    int64_t durationOf(const AgentRecord& record) const;

    // With alarm= lines: each drawn duration is checked, and one in alarm is marked with a
    // '!' in its first place, which is blank in every duration that can reach a limit.
    void checkAlarms(DurationAlarms* alarms) { alarms_ = alarms; }

  private:
    // With "Show held time" on, a held agent's duration runs from the start of the hold.
    bool countsHeldTime(const AgentRecord& record) const;
    void drawColouredCells(const AgentRecord& record, int32_t row, int64_t duration,
                           const char* durationText);
    ColourPair durationColours(int modeSlot, int64_t duration) const;
    void setCellColours(const ColourPair& colours);

    GridView& grid_;
    const BoardSettings& settings_;
    const OptionTables& tables_;
    const Clock& clock_;
    DurationAlarms* alarms_ = nullptr;
};
