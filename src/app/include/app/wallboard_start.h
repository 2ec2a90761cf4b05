// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <string>

#include "app/board_core.h"
#include "web/wallboard_grid.h"

// What became of -web: where the wallboard is served, or why it is not (refused). Empty
// without -web.
struct WallboardStart {
    bool refused = false;
    std::string line;
};

// -web: starts the wallboard for the window when the command line asks for it. A build
// without Qt's WebSockets (the Windows build) has none and says so. The line also goes to the
// standard error.
WallboardStart startWallboard(QObject& window, BoardCore& core, WallboardGrid& grid,
                              const Clock& clock);
