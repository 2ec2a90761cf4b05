// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/board_parts.h"
#include "app/board_view_options.h"
#include "app/history_start.h"
#include "app/queue_view_options.h"
#include "app/wallboard_start.h"
#include "link/agent_msg_target.h"
#include "link/link_reconnection.h"
#include "settings/clock.h"
#include "settings/layout_extension_lines.h"
#include "settings/layout_file.h"
#include "web/wallboard_grid.h"

class CMsflexgrid1;
class GridFit;
class LinkStateIndicator;
class QDialog;
class QLineEdit;
class StateCountersStrip;
class TilesView;

// The one place where the program is put together: the plain parts, the window's side of
// them and every extension the command line or the options file asks for are made and wired
// here, and nowhere else. The window gives its controls and small interfaces, and then talks
// to the program only through the commands below. The window thread owns it for the whole
// run.
class BoardCore {
  public:
    // The window's controls the composition needs, and its small interfaces.
    struct WindowParts {
        QDialog& dialog;
        CMsflexgrid1& grid;
        QLineEdit& statusLine;
        GridFit& gridFit;
        MessageSink& messages;
        LinkWindow& linkWindow;
        LayoutWindow& layoutWindow;
        const QueueFilterSource& queueFilter;
    };

    BoardCore(const WindowParts& window, const Clock& clock);
    BoardCore(const BoardCore&) = delete;
    BoardCore& operator=(const BoardCore&) = delete;

    // The window's start-up after its controls exist: defaults, the scan format, the command
    // line, the three connection boxes, the grid's columns, the options file and, with
    // -restore, the saved layout; then the window's side of the link state and the
    // extensions that were asked for.
    void initialise(int argc, const char* const* argv, AgentMsgTarget& mainWindow);

    // The window's commands.
    void start();  // the Start button
    // The exit command, once the user said Yes: the link closes, and what waits on it stops.
    void exit();
    void refresh();  // the refresh timer
    // A check box's new state (a click, or the layout's restore).
    void checkBoxClicked(LayoutCheckBox box, bool checked);
    // A hand-over from the reader thread; takes the block.
    void handOver(char* block, int32_t kind);
    // The About box's Save and Restore.
    LayoutFile& layout() { return layout_; }
    // Fit, counters and sort: the context menu and the About box show their state.
    BoardViewOptions& viewOptions() { return viewOptions_; }
    // The queue panel and the chosen count's filter.
    QueueViewOptions& queueView() { return queueView_; }

    // For tests, the screenshot tool and the benchmarks, which drive the parts directly.
    BoardParts& parts() { return parts_; }

  private:
    void writeConnectionBoxes();
    void attachLinkState();
    void attachReconnection();
    void attachDurationAlarms();
    void attachHistory();
    void setUpGridExtras();
    void showTilesAsAsked();
    void showWallboardStart(const WallboardStart& start);

    QDialog& dialog_;
    CMsflexgrid1& grid_;
    QLineEdit& statusLine_;
    MessageSink& messages_;
    LinkWindow& linkWindow_;
    const Clock& clock_;
    WallboardGrid shownGrid_;  // between the board and the grid; -web reads it
    BoardParts parts_;
    StateCountersStrip* countersStrip_;  // owned by the grid
    TilesView* tiles_;                   // owned by the grid
    BoardViewOptions viewOptions_;
    LayoutExtensionLines layoutExtensionLines_;
    QueueViewOptions queueView_;
    LayoutFile layout_;
    LinkStateIndicator* indicator_ = nullptr;  // owned by the window
    std::optional<LinkReconnection> reconnection_;
    std::unique_ptr<BoardHistory> history_;  // -history
};
