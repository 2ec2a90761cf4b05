// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "app/board_core.h"
#include "web/wallboard_feed.h"
#include "web/wallboard_grid.h"

class WallboardServer;

// -web: the wallboard served from the window's thread. Made after the window's
// initialisation, when the command line is known; without -web nothing is made and no
// socket is opened.
class WallboardShell final : public QObject {
    Q_OBJECT

  public:
    // The wallboard for `core`, whose grid is `grid`, or nullptr without -web or when it
    // cannot start; `line` says where it is served or why it is not.
    static WallboardShell* startFor(QObject& window, BoardCore& core, WallboardGrid& grid,
                                    const Clock& clock, std::string& line);
    ~WallboardShell() override;

    WallboardServer& server() { return *server_; }

  private:
    WallboardShell(QObject& window, BoardCore& core, WallboardGrid& grid, const Clock& clock);

    BoardCore& core_;
    WallboardFeed feed_;
    std::unique_ptr<WallboardServer> server_;
};
