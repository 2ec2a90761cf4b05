// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

#include "board/agent_table.h"
#include "board/queue_figures.h"
#include "board/row_placement.h"
#include "board/row_renderer.h"
#include "settings/layout_extension_lines.h"
#include "settings/queue_layout_lines.h"

class CMsflexgrid1;
class CountFilterBar;
class QAction;
class QWidget;
class QueuePanel;
class StateCountersStrip;

// The queue panel, the chosen count's filter and their layout lines, wired to the rows: a
// count chosen in the panel or on a state counter chip leaves only its agents in the grid,
// and the panel counts what the grid shows at each refresh.
class QueueViewOptions final : public QueueLayoutWindow {
  public:
    struct Parts {
        CMsflexgrid1& grid;
        QWidget& window;
        StateCountersStrip& counters;
        AgentTable& table;
        RowRenderer& renderer;
        RowPlacement& rows;
        const OptionTables& tables;
        const BoardSettings& settings;
        LayoutExtensionLines& layoutLines;
    };

    explicit QueueViewOptions(const Parts& parts);

    // The refresh tick, after the rows were refreshed.
    void refresh();

    // The context menu's items.
    QAction* panelAction() const;
    QAction* besideAction() const;
    QAction* sortAction() const;

    QueuePanel& panel() { return *panel_; }
    CountFilterBar& filterBar() { return *filterBar_; }
    const QueueFigures& figures() const { return figures_; }

    QueuePanelLayout queuePanelLayout() const override;
    void setQueuePanelLayout(const QueuePanelLayout& layout) override;
    void writeCountFilter(char* out, std::size_t capacity) const override;
    void applyCountFilter(const char* text) override;

  private:
    void filterChanged();

    CMsflexgrid1& grid_;
    StateCountersStrip& counters_;
    RowPlacement& rows_;
    QueueFigures figures_;
    QueuePanel* panel_;          // owned by the window
    CountFilterBar* filterBar_;  // owned by the grid
    QueueLayoutLines lines_;
};
