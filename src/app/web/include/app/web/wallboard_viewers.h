// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "app/web/viewer_socket.h"
#include "web/viewer_queue.h"
#include "web/wallboard_feed.h"

// The browsers watching the wallboard, each over its WebSocket: a snapshot when it comes,
// then the changes, at most one message per tick (100 ms) each, through its bounded queue;
// the queue is handed to the socket only while the socket has little left to send, so a
// stalled viewer costs at most its queue's bound. A tick serves its viewers in slices of
// about a millisecond, so the window's own events go in between. A ping goes to every viewer
// now and then; one that has not answered within the idle time is dropped.
class WallboardViewers final : public QObject {
    Q_OBJECT

  public:
    static constexpr int kMaxViewers = 64;
    // What a viewer may send: pongs and nothing else of use.
    static constexpr quint64 kMaxIncomingBytes = 1024;
    // Bytes the socket may hold before more of the queue is handed to it.
    static constexpr qint64 kSocketLowWater = 64 * 1024;
    // How long one go at serving the viewers of a tick may take before the window's other
    // events are let in.
    static constexpr qint64 kSliceNs = 1000 * 1000;

    struct Timing {
        int tickMs = 100;
        int pingMs = 30 * 1000;
        int idleMs = 5 * 60 * 1000;
        std::size_t queueBytes = ViewerQueue::kDefaultByteBound;
        std::size_t viewerBytesPerSecond = ViewerQueue::kDefaultBytesPerSecond;
        // How long an HTTP connection may take to bring a whole request, from its start or
        // from the last answer (see WebListener).
        int requestMs = 10 * 1000;
    };

    WallboardViewers(WallboardFeed& feed, const Timing& timing, QObject* parent = nullptr);
    ~WallboardViewers() override;

    bool full() const { return static_cast<int>(viewers_.size()) >= kMaxViewers; }
    int count() const { return static_cast<int>(viewers_.size()); }
    // Takes a viewer whose upgrade was admitted; one past the limit is closed at once.
    void admit(std::unique_ptr<ViewerSocket> socket);
    // The bytes held for all viewers: their queues and what their sockets have yet to send.
    qint64 heldBytes() const;
    // Watches the connection of a viewer to be: whatever it makes the board write, the
    // answers to its pings too, counts against the bound of what one viewer may hold, and a
    // connection past it is closed.
    void holdToBound(QTcpSocket* socket) const;
    // What one viewer's socket may hold: its queue's bound on top of the socket's share.
    qint64 socketBound() const { return kSocketLowWater + static_cast<qint64>(timing_.queueBytes); }

  signals:
    // Before each round of messages: the owner brings the feed up to date.
    void aboutToSend();

  private:
    struct Viewer {
        std::unique_ptr<ViewerSocket> socket;
        ViewerQueue queue;
        qint64 lastPongMs = 0;
    };

    void tick();
    void serveSome();
    void ping();
    void serve(Viewer& viewer);
    ViewerQueue::Message messageFor(const ViewerQueue& queue, const FeedPosition& board);
    static void drain(Viewer& viewer);
    void drop(ViewerSocket* socket);

    WallboardFeed& feed_;
    Timing timing_;
    QElapsedTimer clock_;
    QTimer tickTimer_;
    QTimer pingTimer_;
    std::vector<std::unique_ptr<Viewer>> viewers_;
    // The last message made and what it was made for.
    struct Made {
        bool valid = false;
        bool snapshot = false;
        FeedPosition seen;
        FeedPosition board;
        ViewerQueue::Message message;
    };
    Made made_;
    // The tick being served: the board's position and time when it began, and the next viewer.
    FeedPosition tickBoard_;
    qint64 tickMs_ = 0;
    std::size_t nextViewer_ = 0;
    bool moreQueued_ = false;
};
