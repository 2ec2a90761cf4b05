// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "settings/layout_extension_lines.h"

class CMsflexgrid1;
class GridFit;
class QAction;
class StateCountersStrip;
class TilesView;

// How the window shows the board beyond the layout's own items: the grid fitted to the
// window, the state counters strip under it, the order of the shown rows and the tiles.
class BoardViewOptions final : public LayoutExtensionWindow {
  public:
    BoardViewOptions(GridFit& fit, StateCountersStrip& counters, CMsflexgrid1& grid,
                     TilesView& tiles)
        : fit_(fit), counters_(counters), grid_(grid), tiles_(tiles) {}

    bool isGridFitted() const override;
    void setGridFitted(bool fitted) override;
    bool areStateCountersShown() const override;
    void setStateCountersShown(bool shown) override;
    int32_t shownSortColumn(bool& descending) const override;
    void setShownSort(int32_t column, bool descending) override;
    bool areTilesShown() const override;
    void setTilesShown(bool shown) override;

    // The context menu's check item for the counters strip.
    QAction* countersAction() const;
    // The context menu's check item for the tiles.
    QAction* tilesAction() const;

  private:
    GridFit& fit_;
    StateCountersStrip& counters_;
    CMsflexgrid1& grid_;
    TilesView& tiles_;
};
