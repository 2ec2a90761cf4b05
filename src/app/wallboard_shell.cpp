// SPDX-License-Identifier: MIT
#include "app/wallboard_shell.h"

#include <cstdio>

#include "app/wallboard_start.h"
#include "app/web/wallboard_server.h"
#include "web/web_access.h"

WallboardShell* WallboardShell::startFor(QObject& window, BoardCore& core, WallboardGrid& grid,
                                         const Clock& clock, std::string& line) {
    if (core.settings.webPort == 0) return nullptr;
    const std::string address =
        std::string(core.settings.webHost.c_str()) + ":" + std::to_string(core.settings.webPort);
    if (const char* refusal = webServerRefusal(core.settings)) {
        line = refusal;
        return nullptr;
    }
    auto* shell = new WallboardShell(window, core, grid, clock);
    QString error;
    if (!shell->server_->start(error)) {
        line = "Wallboard not started: " + address + ": " + error.toStdString();
        delete shell;
        return nullptr;
    }
    line = "Wallboard on http://" + address + "/";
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

WallboardStart startWallboard(QObject& window, BoardCore& core, WallboardGrid& grid,
                              const Clock& clock) {
    WallboardStart start;
    start.refused = WallboardShell::startFor(window, core, grid, clock, start.line) == nullptr;
    if (!start.line.empty()) std::fprintf(stderr, "%s\n", start.line.c_str());
    return start;
}
