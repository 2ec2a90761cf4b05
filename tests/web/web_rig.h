// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "board/board_rig.h"
#include "board/state_counters.h"
#include "web/wallboard_feed.h"
#include "web/wallboard_grid.h"

// The board wired as the program wires it with the wallboard on: the renderer and the
// placement write through the wallboard's grid into a recording grid, so a test can compare
// what the wallboard keeps with what the window shows.
struct WebRig {
    BoardRig board;
    RecordingGrid shown;
    WallboardGrid grid{shown};
    RowRenderer renderer{grid, board.settings, board.tables, board.clock};
    RowPlacement placement{grid, board.table, renderer, board.settings, board.queueFilter};
    StateCounters counters{grid, board.table, placement, renderer, board.settings};
    WallboardFeed feed{grid, board.table, counters, board.clock};

    explicit WebRig(bool colours = true) {
        board.settings.colors = colours ? 1 : 0;
        for (int slot = 0; slot < AgentColourTable::kSlots; ++slot) {
            board.tables.agentColours.slot[slot] = {0x010000u * slot, 0x00F0F0u + slot};
        }
        shown.setCellText(0, 0, "Agent");
        grid.startMirroring();
    }

    int32_t receive(const std::string& body) {
        const int32_t index = board.apply(body);
        if (index >= 0) placement.placeAgentRow(board.table.record(index));
        return index;
    }
};
