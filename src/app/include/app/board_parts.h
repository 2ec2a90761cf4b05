// SPDX-License-Identifier: MIT
#pragma once

#include "board/agent_message.h"
#include "board/agent_table.h"
#include "board/duration_alarms.h"
#include "board/row_placement.h"
#include "board/row_renderer.h"
#include "board/state_counters.h"
#include "link/link_state.h"
#include "link/link_window.h"
#include "link/server_link.h"
#include "settings/board_settings.h"
#include "settings/clock.h"
#include "settings/colour_tables.h"
#include "settings/debug_log.h"
#include "settings/extension_settings.h"
#include "settings/grid_view.h"
#include "settings/message_sink.h"

// The program's plain parts, each made over the window's small interfaces and the parts it
// depends on, in that order. BoardCore owns them and wires them together; the window reaches
// them only through BoardCore's commands, tests and tools through BoardCore::parts().
struct BoardParts {
    // The window's side as the plain parts see it.
    struct Window {
        GridView& grid;
        MessageSink& messages;
        LinkWindow& linkWindow;
        const QueueFilterSource& queueFilter;
    };

    BoardParts(const Window& window, const Clock& clock);

    BoardSettings settings;
    ExtensionSettings extensions;
    OptionTables tables;
    AgentMessageScan scan;
    DebugLog log;
    AgentTable table;
    RowRenderer renderer;
    RowPlacement rows;
    StateCounters counters;
    ServerLink link;
    LinkState linkState;
    DurationAlarms alarms;
};
