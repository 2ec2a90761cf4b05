// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>

#include "app/grid/msflexgrid1.h"

// Lets every change made to the grid so far reach the screen now, rather than after the wait
// of up to a display frame that the repaint pacer puts between repaints: the pacer hands on
// what it holds, and the event loop delivers the paints, layouts and sorting again that this
// asks for.
inline void paintPendingChanges(CMsflexgrid1& grid) {
    grid.flushPendingRepaints();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}
