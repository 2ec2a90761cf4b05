// SPDX-License-Identifier: MIT
#pragma once

#include <QTest>
#include <QWidget>
#include <QtGlobal>

#include "app/grid/msflexgrid1.h"
#include "app/grid_setup.h"

// Benchmarks run on the offscreen platform unless the caller chose one; call before the
// application object exists.
inline void preferOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The agent grid set up as the main window sets it up, in a shown window of the main window's
// size, so that writes are painted as they would be on screen.
class ShownAgentGrid {
  public:
    // The main window's size unless told another, and the grid's place in it.
    explicit ShownAgentGrid(QSize window = QSize(780, 640), QRect grid = QRect(8, 100, 764, 530))
        : grid_(new CMsflexgrid1(&host_)) {
        host_.resize(window);
        grid_->setGeometry(grid);
        setUpAgentGrid(*grid_);
        host_.show();
        if (!QTest::qWaitForWindowExposed(&host_)) qWarning("the grid's window was not shown");
    }

    CMsflexgrid1& grid() { return *grid_; }

  private:
    QWidget host_;
    CMsflexgrid1* grid_;  // owned by host_
};
