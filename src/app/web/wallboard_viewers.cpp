// SPDX-License-Identifier: MIT
#include "app/web/wallboard_viewers.h"

#include <algorithm>
#include <utility>

WallboardViewers::WallboardViewers(WallboardFeed& feed, const Timing& timing, QObject* parent)
    : QObject(parent), feed_(feed), timing_(timing) {
    clock_.start();
    connect(&tickTimer_, &QTimer::timeout, this, &WallboardViewers::tick);
    connect(&pingTimer_, &QTimer::timeout, this, &WallboardViewers::ping);
    // Precise: a coarse timer may fire a little early, and a tick inside a viewer's gap would
    // skip that viewer for a whole tick.
    tickTimer_.setTimerType(Qt::PreciseTimer);
    tickTimer_.start(timing_.tickMs);
    pingTimer_.start(timing_.pingMs);
}

WallboardViewers::~WallboardViewers() {
    for (auto& viewer : viewers_) viewer->socket->disconnect(this);
}

void WallboardViewers::admit(std::unique_ptr<ViewerSocket> socket) {
    if (full()) {
        socket->close(kCloseTryAgainLater, "full");
        ViewerSocket* closing = socket.release();
        connect(closing, &ViewerSocket::disconnected, closing, &QObject::deleteLater);
        return;
    }
    ViewerSocket* raw = socket.get();
    auto viewer = std::make_unique<Viewer>(
        Viewer{std::move(socket),
               ViewerQueue(timing_.queueBytes, timing_.tickMs, timing_.viewerBytesPerSecond),
               clock_.elapsed()});
    Viewer* held = viewer.get();
    connect(raw, &ViewerSocket::pong, this, [this, held] { held->lastPongMs = clock_.elapsed(); });
    connect(raw, &ViewerSocket::bytesWritten, this, [held] { drain(*held); });
    connect(raw, &ViewerSocket::disconnected, this, [this, raw] { drop(raw); });
    // Its snapshot goes with the next tick, not at once: a browser may miss a frame that
    // arrives together with the answer to its upgrade.
    viewers_.push_back(std::move(viewer));
}

qint64 WallboardViewers::heldBytes() const {
    qint64 bytes = 0;
    for (const auto& viewer : viewers_) {
        bytes += static_cast<qint64>(viewer->queue.queuedBytes()) + viewer->socket->bytesToWrite();
    }
    return bytes;
}

// Checked as the viewer's bytes come in, before they are answered: a viewer that sends pings
// and reads nothing is closed within one read of its bound.
void WallboardViewers::holdToBound(QTcpSocket* socket) const {
    const qint64 most = socketBound();
    connect(socket, &QTcpSocket::readyRead, socket, [socket, most] {
        if (socket->bytesToWrite() > most) socket->abort();
    });
}

void WallboardViewers::tick() {
    if (viewers_.empty()) return;
    emit aboutToSend();
    made_.valid = false;  // each message carries the board's time of its tick
    tickBoard_ = feed_.position();
    tickMs_ = clock_.elapsed();
    nextViewer_ = 0;
    if (!moreQueued_) serveSome();
}

// Viewers paced alike fall due together, and fifty copies of a whole board are several
// milliseconds of work: the window's clicks and agent messages get their turn in between.
void WallboardViewers::serveSome() {
    moreQueued_ = false;
    QElapsedTimer slice;
    slice.start();
    while (nextViewer_ < viewers_.size()) {
        serve(*viewers_[nextViewer_++]);
        if (nextViewer_ < viewers_.size() && slice.nsecsElapsed() > kSliceNs) {
            moreQueued_ = true;
            QTimer::singleShot(0, this, &WallboardViewers::serveSome);
            return;
        }
    }
}

// The tick's position is what the viewer is told it has seen, even when its message is made
// later in the tick: rows that changed in between are sent again, never missed.
void WallboardViewers::serve(Viewer& viewer) {
    if (viewer.queue.due(tickMs_, tickBoard_)) {
        viewer.queue.push(messageFor(viewer.queue, tickBoard_), tickBoard_, tickMs_);
    }
    drain(viewer);
}

// Viewers that have seen the same are sent the same: each message is made once per tick and
// copied to the others.
ViewerQueue::Message WallboardViewers::messageFor(const ViewerQueue& queue,
                                                  const FeedPosition& board) {
    const bool snapshot = queue.wantsSnapshot() || feed_.mostRowsChangedSince(queue.seen());
    const bool same = made_.valid && made_.snapshot == snapshot && made_.board == board &&
                      (snapshot || made_.seen == queue.seen());
    if (!same) {
        std::string text;
        if (snapshot) {
            feed_.writeSnapshot(text);
        } else {
            feed_.writeChangesSince(queue.seen(), text);
        }
        made_ = {true, snapshot, queue.seen(), board,
                 std::make_shared<const std::string>(std::move(text))};
    }
    return made_.message;
}

void WallboardViewers::drain(Viewer& viewer) {
    while (!viewer.queue.empty() && viewer.socket->bytesToWrite() < kSocketLowWater) {
        // Binary frames of UTF-8 JSON: the bytes go as they are, with no conversion per viewer.
        const std::string& next = viewer.queue.front();
        viewer.socket->sendBinary(next.data(), next.size());
        viewer.queue.pop();
    }
}

void WallboardViewers::ping() {
    const qint64 nowMs = clock_.elapsed();
    std::vector<ViewerSocket*> idle;
    for (auto& viewer : viewers_) {
        if (nowMs - viewer->lastPongMs >= timing_.idleMs) {
            idle.push_back(viewer->socket.get());
        } else {
            viewer->socket->ping();
        }
    }
    for (ViewerSocket* socket : idle) {
        socket->abort();
        drop(socket);
    }
}

void WallboardViewers::drop(ViewerSocket* socket) {
    const auto found = std::find_if(viewers_.begin(), viewers_.end(), [socket](const auto& viewer) {
        return viewer->socket.get() == socket;
    });
    if (found == viewers_.end()) return;
    (*found)->socket->disconnect(this);
    (*found)->socket.release()->deleteLater();
    // A tick still serving its viewers goes on with the one after the dropped one.
    if (static_cast<std::size_t>(found - viewers_.begin()) < nextViewer_) --nextViewer_;
    viewers_.erase(found);
}
