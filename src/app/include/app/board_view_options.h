// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "settings/layout_extension_lines.h"

class CMsflexgrid1;
class GridFit;
class QAction;
class StateCountersStrip;

// How the window shows the board beyond the layout's own items: the grid fitted to the
// window, the state counters strip under it and the order of the shown rows.
class BoardViewOptions final : public LayoutExtensionWindow {
  public:
    BoardViewOptions(GridFit& fit, StateCountersStrip& counters, CMsflexgrid1& grid)
        : fit_(fit), counters_(counters), grid_(grid) {}

    bool isGridFitted() const override;
    void setGridFitted(bool fitted) override;
    bool areStateCountersShown() const override;
    void setStateCountersShown(bool shown) override;
    int32_t shownSortColumn(bool& descending) const override;
    void setShownSort(int32_t column, bool descending) override;

    // The context menu's check item for the counters strip.
    QAction* countersAction() const;

  private:
    GridFit& fit_;
    StateCountersStrip& counters_;
    CMsflexgrid1& grid_;
};
