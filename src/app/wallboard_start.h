// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include "app/board_core.h"
#include "web/wallboard_grid.h"

// -web: starts the wallboard for the window when the command line asks for it. A build
// without Qt's HTTP server (the Windows build) has none and says so on the standard error.
void startWallboard(QObject& window, BoardCore& core, WallboardGrid& grid, const Clock& clock);
