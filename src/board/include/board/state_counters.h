// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "board/agent_table.h"
#include "board/duration_alarms.h"
#include "board/row_placement.h"
#include "board/row_renderer.h"
#include "settings/board_settings.h"
#include "settings/colour_tables.h"
#include "settings/fixed_text.h"
#include "settings/grid_view.h"

// The figures of the state counters strip: for each mode title among the agents the grid
// shows, how many are in it and the longest time one has been, in the order of the state
// numbers of the options file (READY, NOTREADY, ... ACD, LOGGEDOUT, then other titles by
// name), so that a chip keeps its place while agents move; then how many agents are shown,
// known and logged out. The figures
// are read from the grid as it stands, so they always agree with what it shows.
class StateCounters {
  public:
    // Titles beyond this many (only odd texts from the server make that many) share the
    // last chip, titled kMoreTitle.
    static constexpr int kMaxChips = 24;
    static constexpr const char* kMoreTitle = "other";

    struct Chip {
        FixedText<15> title;
        int32_t count = 0;
        int64_t longestSeconds = 0;  // of the durations shown; 0 when none reads as one
        ColourPair colours{};        // the mode's own pair when -colors is on
        int32_t order = 0;           // the mode's code; kMoreOrder for the shared last chip
    };

    StateCounters(const GridView& grid, const AgentTable& table, const RowPlacement& rows,
                  const RowRenderer& renderer, const BoardSettings& settings)
        : grid_(grid), table_(table), rows_(rows), renderer_(renderer), settings_(settings) {}

    // Counts afresh from the grid's rows and the agent table.
    void recount();
    // The agents in alarm are counted too, when alarm limits are configured.
    void countAlarmsOf(const DurationAlarms& alarms) { alarms_ = &alarms; }

    int chipCount() const { return chipCount_; }
    const Chip& chip(int index) const { return chips_[index]; }
    bool coloured() const { return settings_.colors != 0; }
    int32_t shownAgents() const { return shown_; }
    int32_t allAgents() const { return table_.count(); }
    int32_t loggedOutAgents() const { return loggedOut_; }
    // -1 without alarm limits.
    int32_t agentsInAlarm() const {
        return alarms_ != nullptr && alarms_->configured() ? alarms_->agentsInAlarm() : -1;
    }

  private:
    // Counts the row; returns the table index of its agent (or `likelyIndex` when unknown).
    int32_t countRow(int32_t row, int32_t likelyIndex);
    int32_t tableIndexOf(const char* id, int32_t likelyIndex) const;
    Chip& chipFor(const char* title, int32_t index);
    void putChipsInStateOrder();

    const GridView& grid_;
    const AgentTable& table_;
    const RowPlacement& rows_;
    const RowRenderer& renderer_;
    const BoardSettings& settings_;
    const DurationAlarms* alarms_ = nullptr;

    Chip chips_[kMaxChips];
    int chipCount_ = 0;
    int32_t shown_ = 0;
    int32_t loggedOut_ = 0;
};
