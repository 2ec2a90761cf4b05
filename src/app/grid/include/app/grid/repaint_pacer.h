// SPDX-License-Identifier: MIT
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
//
// Under a heavy stream (many changes in each of two frames in a row; a single burst, such as
// a refresh of every row, is not a stream) the repaints come every other frame: a
// repaint of a whole grid of changed rows costs the window thread as much as a few hundred
// messages, and thirty pictures a second still show every change as it happens. On a busy
// machine a repaint takes longer, and the window thread has less time: under a heavy stream
// a repaint also waits for forty times as long as the last one took (up to a quarter of a
// second): repaints then take a fortieth of the time, and even a window thread that gets a
// third of a core keeps over nine tenths of it for the messages. A frame that brings no
// change ends the stream: what it left is repainted at once. As soon as a frame brings few
// changes, the pace is the screen's again.
class RepaintPacer final : public QObject {
  public:
    using Repaint = std::function<void(const CellRegion&)>;

    RepaintPacer(int frameMilliseconds, Repaint repaint, QObject* parent = nullptr);

    void cellsChanged(const CellRegion& cells);
    // How long the grid's last paint took, from its start to its end.
    void painted(qint64 nanoseconds);
    // Hands on whatever is collected now.
    void flush();

    int frameMilliseconds() const { return frameMilliseconds_; }

    // More changes than this in one frame make a heavy stream (a few thousand rows a second).
    static constexpr int kBusyChangesPerFrame = 100;
    // Under a heavy stream, the time between repaints is at least this many times the last
    // paint's, and at most kSlowestPaceMilliseconds.
    static constexpr int kHeavyPaceTimesPaint = 40;
    static constexpr int kSlowestPaceMilliseconds = 250;

  private:
    void collect(const CellRegion& cells);
    // The time the next repaint waits for after the last one: a frame, or under a heavy
    // stream two or more.
    int currentPaceMilliseconds() const;
    void frameEnded();
    void waitAFrameAtMost(int milliseconds);
    // Whole milliseconds, counted up: the timer that waits out the rest of the pace fires late
    // by up to a millisecond, never early, so the repaint then comes on the pace on average
    // rather than always after it.
    int millisecondsSinceLastRepaint() const;

    int frameMilliseconds_;
    static constexpr int kMaxPendingAreas = 16;

    Repaint repaint_;
    std::array<CellRegion, kMaxPendingAreas> pending_;
    int pendingCount_ = 0;
    int changesSinceLastRepaint_ = 0;
    int changesAtFrameStart_ = 0;  // at the start of the frame the timer waits for
    int heavyFramesInARow_ = 0;
    qint64 lastPaintNanoseconds_ = 0;
    bool busy_ = false;
    QElapsedTimer sinceLastRepaint_;
    QTimer frameEnd_;
};

// One frame of the primary screen, for pacing repaints; a rate the screen does not report
// sensibly counts as the usual 60 Hz.
int screenFrameMilliseconds();
