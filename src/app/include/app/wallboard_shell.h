// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "app/wallboard_start.h"
#include "board/queue_figures.h"
#include "web/wallboard_feed.h"

class WallboardServer;

// -web: the wallboard served from the window's thread. Made after the window's
// initialisation, when the command line is known; without -web nothing is made and no
// socket is opened.
class WallboardShell final : public QObject {
    Q_OBJECT

  public:
    // The wallboard of `sources`, or nullptr without -web or when it cannot start; `line`
    // says where it is served or why it is not.
    static WallboardShell* startFor(QObject& window, const WallboardSources& sources,
                                    std::string& line);
    ~WallboardShell() override;

    WallboardServer& server() { return *server_; }

  private:
    WallboardShell(QObject& window, const WallboardSources& sources);

    const LinkState& linkState_;
    WallboardFeed feed_;
    QueueFigures queueFigures_;  // its own: the window's panel counts at its own times
    std::unique_ptr<WallboardServer> server_;
};
