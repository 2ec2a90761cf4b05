// SPDX-License-Identifier: MIT
#include "app/wallboard_shell.h"

#include <cstdio>

#include "app/wallboard_start.h"
#include "app/web/wallboard_server.h"
#include "web/web_access.h"

WallboardShell* WallboardShell::startFor(QObject& window, BoardCore& core, WallboardGrid& grid,
                                         const Clock& clock) {
    if (core.settings.webPort == 0) return nullptr;
    if (const char* refusal = webServerRefusal(core.settings)) {
        std::fprintf(stderr, "%s\n", refusal);
        return nullptr;
    }
    auto* shell = new WallboardShell(window, core, grid, clock);
    QString error;
    if (!shell->server_->start(error)) {
        std::fprintf(stderr, "Wallboard not started: %s:%d: %s\n", core.settings.webHost.c_str(),
                     static_cast<int>(core.settings.webPort), error.toLocal8Bit().constData());
        delete shell;
        return nullptr;
    }
    std::fprintf(stderr, "Wallboard on http://%s:%d/\n", core.settings.webHost.c_str(),
                 static_cast<int>(core.settings.webPort));
    return shell;
}

WallboardShell::WallboardShell(QObject& window, BoardCore& core, WallboardGrid& grid,
                               const Clock& clock)
    : QObject(&window), core_(core), feed_(grid, core.table, core.counters, clock) {
    grid.startMirroring();
    feed_.setLinkState(core.linkState.text(), core.linkState.stale());
    server_ = std::make_unique<WallboardServer>(feed_, core.settings);
    // The link state has one view, the window's; the wallboard reads it whenever it answers.
    connect(server_.get(), &WallboardServer::feedNeeded, this,
            [this] { feed_.setLinkState(core_.linkState.text(), core_.linkState.stale()); });
}

WallboardShell::~WallboardShell() = default;

void startWallboard(QObject& window, BoardCore& core, WallboardGrid& grid, const Clock& clock) {
    WallboardShell::startFor(window, core, grid, clock);
}
