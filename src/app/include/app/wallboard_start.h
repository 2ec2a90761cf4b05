// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "board/agent_table.h"
#include "board/row_renderer.h"
#include "board/state_counters.h"
#include "link/link_state.h"
#include "settings/clock.h"
#include "settings/extension_settings.h"
#include "web/wallboard_grid.h"

// What became of -web: where the wallboard is served, or why it is not (refused). Empty
// without -web.
struct WallboardStart {
    bool refused = false;
    std::string line;
};

// What the wallboard shows and where it is served.
struct WallboardSources {
    const ExtensionSettings& settings;
    WallboardGrid& grid;
    const AgentTable& table;
    const RowRenderer& renderer;
    StateCounters& counters;
    const LinkState& linkState;
    const Clock& clock;
    // With -history: the day's totals as JSON, which /api/day answers; none without.
    std::function<std::string()> dayJson;
};

// -web: starts the wallboard for the window when the command line asks for it. The line also
// goes to the standard error.
WallboardStart startWallboard(QObject& window, const WallboardSources& sources);
