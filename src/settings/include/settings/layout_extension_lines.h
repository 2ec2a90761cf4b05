// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstdio>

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
};

// The layout's fitgrid, statecounters and sortcolumn lines, each written only when it is not
// the board's usual look: a layout that uses none of them is the same file as ever, and a
// reader that does not know a line ignores it.
class LayoutExtensionLines final : public LayoutFileHook {
  public:
    explicit LayoutExtensionLines(LayoutExtensionWindow& window) : window_(window) {}

    void writeLines(std::FILE* out) const override;
    bool applyLine(const char* line) override;

    // Lines of a further extension: written after these, and offered the lines these do not
    // read.
    void addHook(LayoutFileHook& hook);

  private:
    static constexpr int kMaxHooks = 4;

    LayoutExtensionWindow& window_;
    LayoutFileHook* hooks_[kMaxHooks] = {};
    int hookCount_ = 0;
};
