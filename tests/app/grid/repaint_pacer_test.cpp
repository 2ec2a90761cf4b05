// SPDX-License-Identifier: MIT
// The repaint pacer under a heavy stream on a machine where a repaint takes long: the
// repaints come less often, so that the messages keep most of the window's time, and still
// come.
#include "app/grid/repaint_pacer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

namespace {

constexpr int kFrameMilliseconds = 16;
constexpr qint64 kSlowPaintNanoseconds = 20'000'000;  // a whole grid on a busy machine

TEST(RepaintPacer, UnderAHeavyStreamSlowRepaintsComeLessOftenButStillCome) {
    int repaints = 0;
    RepaintPacer* pacer = nullptr;
    RepaintPacer pacing(kFrameMilliseconds, [&](const CellRegion&) {
        ++repaints;
        pacer->painted(kSlowPaintNanoseconds);  // as the grid's paint that follows would
    });
    pacer = &pacing;
    constexpr int kStreamMilliseconds = 1000;
    QElapsedTimer stream;
    stream.start();
    // Changes all over a grid of 400 rows, so that each repaint is one area.
    const CellRegion everyRow{0, 0, 399, 6};
    while (stream.elapsed() < kStreamMilliseconds) {
        for (int change = 0; change < 60; ++change) pacing.cellsChanged(everyRow);
        // The stream's pace, with the pacer's timer running meanwhile: a turn of changes
        // every 2 ms or so.
        QTest::qWait(2);
    }
    // At two frames a repaint there would be about thirty; at forty times 20 ms (no more than
    // a quarter of a second) about five.
    const int most = 3 + kStreamMilliseconds / RepaintPacer::kSlowestPaceMilliseconds;
    EXPECT_LE(repaints, most);
    EXPECT_GE(repaints, 3) << "it still repaints";
}

}  // namespace
