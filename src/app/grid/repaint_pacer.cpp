// SPDX-License-Identifier: MIT
#include "app/grid/repaint_pacer.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <utility>

namespace {
constexpr qreal kUsualRefreshRate = 60.0;
}  // namespace

int screenFrameMilliseconds() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    qreal rate = screen != nullptr ? screen->refreshRate() : kUsualRefreshRate;
    if (!(rate >= 24.0 && rate <= 240.0)) rate = kUsualRefreshRate;
    return static_cast<int>(1000.0 / rate);
}

RepaintPacer::RepaintPacer(int frameMilliseconds, Repaint repaint, QObject* parent)
    : QObject(parent), frameMilliseconds_(frameMilliseconds), repaint_(std::move(repaint)) {
    frameEnd_.setSingleShot(true);
    frameEnd_.setTimerType(Qt::PreciseTimer);
    connect(&frameEnd_, &QTimer::timeout, this, &RepaintPacer::frameEnded);
}

void RepaintPacer::cellsChanged(const CellRegion& cells) {
    collect(cells);
    ++changesSinceLastRepaint_;
    if (frameEnd_.isActive()) return;
    const int pace = currentPaceMilliseconds();
    const int since = millisecondsSinceLastRepaint();
    if (since >= pace)
        flush();
    else
        waitAFrameAtMost(pace - since);
}

// A pace longer than a frame is looked at once a frame: a frame in which nothing changed
// ends the stream, and what it left goes out at once.
void RepaintPacer::frameEnded() {
    const int wait = currentPaceMilliseconds() - millisecondsSinceLastRepaint();
    if (wait <= 0 || changesSinceLastRepaint_ == changesAtFrameStart_)
        flush();
    else
        waitAFrameAtMost(wait);
}

void RepaintPacer::waitAFrameAtMost(int milliseconds) {
    changesAtFrameStart_ = changesSinceLastRepaint_;
    frameEnd_.start(std::min(milliseconds, frameMilliseconds_));
}

void RepaintPacer::painted(qint64 nanoseconds) {
    lastPaintNanoseconds_ = nanoseconds;
}

int RepaintPacer::currentPaceMilliseconds() const {
    if (!busy_) return frameMilliseconds_;
    const qint64 byPaint = kHeavyPaceTimesPaint * lastPaintNanoseconds_ / 1000000;
    return static_cast<int>(
        std::clamp<qint64>(byPaint, 2 * frameMilliseconds_,
                           std::max(2 * frameMilliseconds_, kSlowestPaceMilliseconds)));
}

void RepaintPacer::flush() {
    frameEnd_.stop();
    if (pendingCount_ == 0) return;
    const std::array<CellRegion, kMaxPendingAreas> areas = pending_;
    const int count = pendingCount_;
    pendingCount_ = 0;
    // One heavy frame is a burst (a refresh of every row), not a stream: it changes nothing.
    heavyFramesInARow_ =
        changesSinceLastRepaint_ > kBusyChangesPerFrame ? heavyFramesInARow_ + 1 : 0;
    busy_ = heavyFramesInARow_ >= 2;
    changesSinceLastRepaint_ = 0;
    sinceLastRepaint_.start();
    for (int i = 0; i < count; ++i) repaint_(areas[i]);
}

// A change to the rows of an area already collected joins it; when there is no room for
// another area, the last one grows to take it in.
void RepaintPacer::collect(const CellRegion& cells) {
    for (int i = 0; i < pendingCount_; ++i) {
        CellRegion& area = pending_[i];
        if (cells.top >= area.top && cells.bottom <= area.bottom) {
            area.add(cells.top, cells.bottom, cells.left, cells.right);
            return;
        }
    }
    if (pendingCount_ < kMaxPendingAreas) {
        pending_[pendingCount_++] = cells;
        return;
    }
    pending_[kMaxPendingAreas - 1].add(cells.top, cells.bottom, cells.left, cells.right);
}

int RepaintPacer::millisecondsSinceLastRepaint() const {
    const int longest = std::max(2 * frameMilliseconds_, kSlowestPaceMilliseconds);
    if (!sinceLastRepaint_.isValid()) return longest;
    constexpr qint64 kNanosecondsPerMillisecond = 1000 * 1000;
    const qint64 elapsed = (sinceLastRepaint_.nsecsElapsed() + kNanosecondsPerMillisecond - 1) /
                           kNanosecondsPerMillisecond;
    return elapsed >= longest ? longest : static_cast<int>(elapsed);
}
