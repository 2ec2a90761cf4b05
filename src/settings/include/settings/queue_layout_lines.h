// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "settings/layout_file.h"

// The queue panel as a layout keeps it.
struct QueuePanelLayout {
    bool shown = false;
    bool beside = false;      // beside the grid's rows, else below them
    int32_t sortColumn = -1;  // -1: the panel's own order (by queue name)
    bool descending = false;
};

// The window's queue panel and the filter of a chosen count.
class QueueLayoutWindow {
  public:
    virtual ~QueueLayoutWindow() = default;
    virtual QueuePanelLayout queuePanelLayout() const = 0;
    virtual void setQueuePanelLayout(const QueuePanelLayout& layout) = 0;
    // The filter of a chosen count as the chipfilter line writes it ("<state>,<queue>"), or an
    // empty text when none is in force (out holds capacity + 1).
    virtual void writeCountFilter(char* out, std::size_t capacity) const = 0;
    virtual void applyCountFilter(const char* text) = 0;
};

// The layout's queuepanel and chipfilter lines, each written only while in use:
//   queuepanel=1,<0 below/1 beside>,<sort column or -1>,<0 ascending/1 descending>;
//   chipfilter=<state>,<queue>;
// "queuepanel=1;" alone shows the panel below the grid in its own order.
class QueueLayoutLines final : public LayoutFileHook {
  public:
    static constexpr std::size_t kFilterTextCapacity = 127;

    explicit QueueLayoutLines(QueueLayoutWindow& window) : window_(window) {}

    void writeLines(std::FILE* out) const override;
    bool applyLine(const char* line) override;

  private:
    bool applyPanelLine(const char* line);
    bool applyFilterLine(const char* line);

    QueueLayoutWindow& window_;
};
