// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class GridModel;
class QWidget;

// The grid's redraw switch. While suspended, cell changes are only collected: nothing asks for
// a paint, so resuming repaints just the cells that changed. Anything else (rows, columns,
// sizes, the event loop running) holds all painting, and resuming then repaints the whole
// grid once.
class RedrawSuspension final : public QObject {
  public:
    RedrawSuspension(QWidget& view, GridModel& model);

    bool isSuspended() const { return suspended_; }
    void suspend();
    void resume();
    // A change that would repaint more than its cells: while suspended, nothing is painted
    // until the resume.
    void holdPainting();

  private:
    QWidget& view_;
    GridModel& model_;
    bool suspended_ = false;
    bool paintingHeld_ = false;
};
