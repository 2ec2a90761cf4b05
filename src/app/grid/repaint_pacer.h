#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <array>
#include <functional>

#include "app/grid/cell_region.h"

// Hands changed cells on to be repainted at most once per display frame. No screen shows
// more than its refresh rate, and under a steady stream of agent messages a repaint after
// every small batch costs most of the window thread's time. A change that comes a frame or
// more after the last repaint goes out at once, so a quiet board shows each change with no
// delay; changes within a frame are collected and go out together when it ends. They go out
// as the separate areas they were, up to a handful, so that a frame with changes at both
// ends of the grid repaints those rows and not everything between them.
class RepaintPacer final : public QObject {
  public:
    using Repaint = std::function<void(const CellRegion&)>;

    RepaintPacer(int frameMilliseconds, Repaint repaint, QObject* parent = nullptr);

    void cellsChanged(const CellRegion& cells);
    // Hands on whatever is collected now.
    void flush();

    int frameMilliseconds() const { return frameMilliseconds_; }

  private:
    void collect(const CellRegion& cells);
    int millisecondsSinceLastRepaint() const;

    int frameMilliseconds_;
    static constexpr int kMaxPendingAreas = 16;

    Repaint repaint_;
    std::array<CellRegion, kMaxPendingAreas> pending_;
    int pendingCount_ = 0;
    QElapsedTimer sinceLastRepaint_;
    QTimer frameEnd_;
};
