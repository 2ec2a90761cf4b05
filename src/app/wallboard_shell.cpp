// SPDX-License-Identifier: MIT
#include "app/wallboard_shell.h"

#include <cstdio>

#include "app/web/wallboard_server.h"
#include "web/web_access.h"

// Returns the running shell, or nullptr with `line` saying why; `line` is left untouched when no
// port is set, so a port of 0 starts nothing and says nothing.
WallboardShell* WallboardShell::startFor(QObject& window, const WallboardSources& sources,
                                         std::string& line) {
    const ExtensionSettings& settings = sources.settings;
    if (settings.webPort == 0) return nullptr;
    const std::string address =
        std::string(settings.webHost.c_str()) + ":" + std::to_string(settings.webPort);
    if (const char* refusal = webServerRefusal(settings)) {
        line = refusal;
        return nullptr;
    }
    // The window is the shell's QObject parent and keeps it once it has started; a failed start
    // must delete it here.
    auto* shell = new WallboardShell(window, sources);
    QString error;
    if (!shell->server_->start(error)) {
        line = "Wallboard not started: " + address + ": " + error.toStdString();
        delete shell;
        return nullptr;
    }
    line = "Wallboard on http://" + address + "/";
    return shell;
}

WallboardShell::WallboardShell(QObject& window, const WallboardSources& sources)
    : QObject(&window),
      linkState_(sources.linkState),
      feed_(sources.grid, sources.table, sources.counters, sources.clock),
      queueFigures_(sources.table, sources.renderer) {
    sources.grid.startMirroring();
    // Gives the feed a link state once, before the server exists, so the feed holds one before any
    // request comes.
    feed_.setLinkState(linkState_.text(), linkState_.stale());
    server_ = std::make_unique<WallboardServer>(feed_, sources.settings);
    server_->answerQueuesFrom(queueFigures_, sources.clock);
    if (sources.dayJson) server_->setDayAnswer(sources.dayJson);
    // The link state has one view, the window's; the wallboard reads it whenever it answers.
    connect(server_.get(), &WallboardServer::feedNeeded, this,
            [this] { feed_.setLinkState(linkState_.text(), linkState_.stale()); });
}

WallboardShell::~WallboardShell() = default;

WallboardStart startWallboard(QObject& window, const WallboardSources& sources) {
    WallboardStart start;
    // `refused` is true whenever no shell came back, a port of 0 included; the line, success or
    // refusal, goes to standard error only when one was written.
    start.refused = WallboardShell::startFor(window, sources, start.line) == nullptr;
    if (!start.line.empty()) std::fprintf(stderr, "%s\n", start.line.c_str());
    return start;
}
