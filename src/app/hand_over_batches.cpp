// SPDX-License-Identifier: MIT
#include "app/hand_over_batches.h"

#include <QCoreApplication>
#include <QEvent>
#include <memory>

#include "app/agent_msg_event.h"

namespace {

// Posted by the window to itself for each pass: it comes after every hand-over posted before,
// and after every click or call queued while the pass before it ran.
const QEvent::Type kTakeQueued = static_cast<QEvent::Type>(QEvent::User + 54);

}  // namespace

HandOverBatches::HandOverBatches(QObject& window) : QObject(&window), window_(window) {
    looks_.setInterval(kLookMilliseconds);
    looks_.setTimerType(Qt::PreciseTimer);
    connect(&looks_, &QTimer::timeout, this, &HandOverBatches::look);
}

HandOverBatches::~HandOverBatches() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (AgentMsgEvent* handOver : queued_) delete handOver;
}

void HandOverBatches::post(AgentMsgEvent* handOver) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (batching_) {
            queued_.push_back(handOver);
            return;
        }
    }
    markHandedOver(handOver);
    QCoreApplication::postEvent(&window_, handOver);
}

bool HandOverBatches::batching() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return batching_;
}

void HandOverBatches::handled() {
    countHandled();
    if (handledInSpan_ > kFastPerSpan && !looks_.isActive()) startBatching();
}

// Starts a new span once the current one is over; a span that ended more than a span ago
// says nothing about the rate now.
void HandOverBatches::countHandled() {
    if (spanStart_.isValid()) {
        const qint64 elapsed = spanStart_.elapsed();
        if (elapsed < kSpanMilliseconds) {
            ++handledInSpan_;
            return;
        }
        handledInSpanBefore_ = elapsed < 2 * kSpanMilliseconds ? handledInSpan_ : 0;
    }
    spanStart_.start();
    handledInSpan_ = 1;
}

// The rate of the span before counts too: a span that has just begun has seen little yet.
bool HandOverBatches::comingFast() const {
    if (!spanStart_.isValid()) return false;
    const qint64 elapsed = spanStart_.elapsed();
    if (elapsed >= 2 * kSpanMilliseconds) return false;
    if (elapsed >= kSpanMilliseconds) return handledInSpan_ > kFastPerSpan;
    return handledInSpan_ > kFastPerSpan || handledInSpanBefore_ > kFastPerSpan;
}

void HandOverBatches::startBatching() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batching_ = true;
    }
    looks_.start();
}

// Caught up: nothing waits and the hand-overs no longer come fast. The switch is made under
// the lock, so nothing can have been queued behind it.
void HandOverBatches::look() {
    const bool caughtUp = !comingFast();
    bool waiting = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting = !queued_.empty();
        if (!waiting && caughtUp) batching_ = false;
    }
    if (waiting)
        askForPass();
    else if (caughtUp)
        looks_.stop();
}

// One pass waiting at a time, so that a slow window's looks do not pile passes up in front of
// whatever is queued behind them.
void HandOverBatches::askForPass() {
    if (passAsked_) return;
    passAsked_ = true;
    QCoreApplication::postEvent(this, new QEvent(kTakeQueued));
}

bool HandOverBatches::event(QEvent* event) {
    if (event->type() != kTakeQueued) return QObject::event(event);
    takeQueued();
    return true;
}

// One at a time, so that a message box opened by one hand-over takes the next ones in order.
void HandOverBatches::takeQueued() {
    passAsked_ = false;
    QElapsedTimer pass;
    pass.start();
    while (AgentMsgEvent* handOver = takeOldest()) {
        const std::unique_ptr<AgentMsgEvent> owned(handOver);
        QCoreApplication::sendEvent(&window_, owned.get());
        if (pass.elapsed() >= kPassMilliseconds) {
            askForPass();
            return;
        }
    }
}

AgentMsgEvent* HandOverBatches::takeOldest() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queued_.empty()) return nullptr;
    AgentMsgEvent* oldest = queued_.front();
    queued_.pop_front();
    return oldest;
}
