// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "settings/layout_file.h"

// How the main window shows the board beyond the layout's own items.
class LayoutExtensionWindow {
  public:
    virtual ~LayoutExtensionWindow() = default;
    // Whether the grid fills the window ("Fit grid to window", -fit).
    virtual bool isGridFitted() const = 0;
    virtual void setGridFitted(bool fitted) = 0;
    // Whether the state counters strip shows under the grid.
    virtual bool areStateCountersShown() const = 0;
    virtual void setStateCountersShown(bool shown) = 0;
    // The column the shown rows are sorted by (with the order), or -1 for the grid's own
    // order. A column the grid does not have is ignored.
    virtual int32_t shownSortColumn(bool& descending) const = 0;
    virtual void setShownSort(int32_t column, bool descending) = 0;
    // Whether the agents show as tiles in place of the grid's rows.
    virtual bool areTilesShown() const = 0;
    virtual void setTilesShown(bool shown) = 0;
};

// The layout's fitgrid, statecounters, sortcolumn and view lines, each written only when it is not
// the board's usual look: a layout that uses none of them is the same file as ever, and a
// reader that does not know a line ignores it.
class LayoutExtensionLines final : public LayoutFileHook {
  public:
    explicit LayoutExtensionLines(LayoutExtensionWindow& window) : window_(window) {}

    void writeLines(std::FILE* out) const override;
    bool applyLine(const char* line) override;

    // Lines of a further extension: written after these, and offered the lines these do not
    // read. Added at start-up; every hook added is kept.
    void addHook(LayoutFileHook& hook) { hooks_.push_back(&hook); }

  private:
    LayoutExtensionWindow& window_;
    std::vector<LayoutFileHook*> hooks_;
};
