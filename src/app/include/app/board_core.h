// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "settings/grid_view.h"
#include "board/agent_message.h"
#include "board/agent_table.h"
#include "board/duration_alarms.h"
#include "board/row_placement.h"
#include "board/row_renderer.h"
#include "board/state_counters.h"
#include "link/agent_msg_target.h"
#include "link/link_state.h"
#include "link/link_window.h"
#include "link/reconnector.h"
#include "link/server_link.h"
#include "settings/board_settings.h"
#include "settings/clock.h"
#include "settings/colour_tables.h"
#include "settings/debug_log.h"
#include "settings/layout_file.h"
#include "settings/message_sink.h"

// The main window's side of the program as one plain object: the settings, the tables, the
// agent board, the server link and the layout file, wired to the window through its small
// interfaces. The window thread owns it for the whole run.
class BoardCore {
  public:
    struct WindowParts {
        GridView& grid;
        MessageSink& messages;
        LinkWindow& linkWindow;
        LayoutWindow& layoutWindow;
        const QueueFilterSource& queueFilter;
    };

    BoardCore(const WindowParts& window, const Clock& clock);

    // The window's start-up after its controls exist: defaults, the scan format, the command
    // line, the three connection boxes, the grid's columns, the options file and, with
    // -restore, the saved layout.
    void initialise(int argc, const char* const* argv, AgentMsgTarget& mainWindow);
    // -reconnect: the link starts again by itself after a loss, on `timer`.
    void enableReconnection(OneShotTimer& timer);

    BoardSettings settings;
    OptionTables tables;
    AgentMessageScan scan;
    DebugLog log;
    AgentTable table;
    RowRenderer renderer;
    RowPlacement rows;
    StateCounters counters;
    ServerLink link;
    LayoutFile layout;
    LinkState linkState;
    DurationAlarms alarms;
    std::optional<Reconnector> reconnector;

  private:
    void writeConnectionBoxes();

    GridView& grid_;
    LinkWindow& linkWindow_;
    MessageSink& messages_;
};
