// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <deque>
#include <mutex>

class AgentMsgEvent;

// How the reader thread's hand-overs reach the window. Each one is posted as an event, which
// wakes the window thread, so a quiet board shows a change at once. When they come fast (more
// than kFastPerSpan within kSpanMilliseconds) waking the window for each one costs more
// than handling it: the reader then only queues them, and the window takes what has come
// once a millisecond, through a posted event of its own, so that everything stays in the
// order it came, older posted hand-overs first. The reader queues them too while
// kMostPosted posted ones wait for a window that is behind: the window's event loop takes
// every posted event in one go, and on a busy machine it would not get to a click before
// it had handled them all.
//
// A pass over the queue ends after kPassMilliseconds even when more is waiting (a reader may
// refill the queue as fast as a window on a busy machine drains it): the window's event loop
// then has its turn, with any click, repaint or call queued meanwhile, and the next pass
// follows it. Once the window has caught up (a look finds nothing queued and the hand-overs
// no longer come fast), each hand-over is posted again.
//
// A queued hand-over reaches the window as the same event, sent rather than posted; a
// message box's own event loop takes them as the window's loop would, one at a time and
// oldest first.
class HandOverBatches final : public QObject {
  public:
    static constexpr int kSpanMilliseconds = 10;
    static constexpr int kFastPerSpan = 100;  // 10,000 a second
    static constexpr int kMostPosted = 100;
    static constexpr int kLookMilliseconds = 1;
    static constexpr int kPassMilliseconds = 4;

    explicit HandOverBatches(QObject& window);
    ~HandOverBatches() override;  // frees the hand-overs never taken
    HandOverBatches(const HandOverBatches&) = delete;
    HandOverBatches& operator=(const HandOverBatches&) = delete;

    // Any thread. Takes the hand-over over.
    void post(AgentMsgEvent* handOver);

    // The window thread, for each hand-over that arrives, posted or taken from the queue.
    void handled(const AgentMsgEvent& handOver);

    bool batching() const;

  protected:
    bool event(QEvent* event) override;

  private:
    void countHandled();
    bool comingFast() const;
    void startBatching();
    void beginBatch();
    void look();
    bool anythingQueued() const;
    void askForPass();
    void takeQueued();
    unsigned currentBatch() const;
    AgentMsgEvent* takeOldest(unsigned batch);

    QObject& window_;
    mutable std::mutex mutex_;
    std::deque<AgentMsgEvent*> queued_;
    bool batching_ = false;
    unsigned batchNumber_ = 0;            // counts the batches begun
    int postedWaiting_ = 0;               // posted and not yet handled
    std::atomic<bool> passAsked_{false};  // a pass is posted and has not begun yet
    // The window thread's own.
    QTimer looks_;
    const AgentMsgEvent* takenNow_ = nullptr;  // the queued hand-over being sent
    QElapsedTimer spanStart_;
    int handledInSpan_ = 0;
    int handledInSpanBefore_ = 0;  // in the span just before this one, 0 if there was none
};
