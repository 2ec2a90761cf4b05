// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <deque>
#include <mutex>

class AgentMsgEvent;

// How the reader thread's hand-overs reach the window. Each one is posted as an event, which
// wakes the window thread, so a quiet board shows a change at once. When they come fast (more
// than kFastPerSpan within kSpanMilliseconds) waking the window for each one costs more
// than handling it: the reader then only queues them, and the window takes what has come
// once a millisecond, through a posted event of its own, so that everything stays in the
// order it came, older posted hand-overs first. After kQuietLooks looks that find nothing,
// each hand-over is posted again. A queued hand-over reaches the window as the same event,
// sent rather than posted; a message box's own event loop takes them as the window's loop
// would, one at a time and oldest first.
class HandOverBatches final : public QObject {
  public:
    static constexpr int kSpanMilliseconds = 10;
    static constexpr int kFastPerSpan = 100;  // 10,000 a second
    static constexpr int kLookMilliseconds = 1;
    static constexpr int kQuietLooks = 20;

    explicit HandOverBatches(QObject& window);
    ~HandOverBatches() override;  // frees the hand-overs never taken
    HandOverBatches(const HandOverBatches&) = delete;
    HandOverBatches& operator=(const HandOverBatches&) = delete;

    // Any thread. Takes the hand-over over.
    void post(AgentMsgEvent* handOver);

    // The window thread, for each hand-over that arrives as an event of its own.
    void handled();

    bool batching() const;

  protected:
    bool event(QEvent* event) override;

  private:
    void startBatching();
    void look();
    void stopBatching();
    void takeQueued();
    AgentMsgEvent* takeOldest();

    QObject& window_;
    mutable std::mutex mutex_;
    std::deque<AgentMsgEvent*> queued_;
    bool batching_ = false;
    QTimer looks_;
    int quietLooks_ = 0;
    QElapsedTimer spanStart_;
    int handledInSpan_ = 0;
};
