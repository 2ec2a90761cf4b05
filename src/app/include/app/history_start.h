// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "link/server_link.h"
#include "settings/board_settings.h"
#include "settings/colour_tables.h"
#include "settings/debug_log.h"
#include "settings/message_sink.h"

class QDialog;
class ServerText;

// The board's side of -history, as the composition sees it.
class BoardHistory {
  public:
    virtual ~BoardHistory() = default;
    // The refresh timer: a mark now and then that the link is still live.
    virtual void tick() = 0;
    // The wallboard's /api/day: the day's totals as JSON.
    virtual std::string dayJson() = 0;
    // Enter or a double-click on an agent's row or tile: that agent's day, in a window.
    virtual void openAgentDay(const char* agentId) = 0;
};

// What the record hears and where it speaks.
struct HistorySources {
    QDialog& window;
    ServerLink& link;
    MessageSink& messages;  // its status line
    const DebugLog& log;
    const BoardSettings& settings;
    const OptionTables& tables;    // the record's options, the mode colours and titles
    const ServerText& serverText;  // how the grid shows the server's bytes
};

// -history: starts the record in the working directory's BrevixHistory.sqlite and offers the
// day's totals in the window's context menu. A build without SQLite (the Windows build) has
// no record and says so on the status line.
std::unique_ptr<BoardHistory> startHistory(const HistorySources& sources);
