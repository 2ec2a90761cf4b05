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
    bool behind = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (batching_ || postedWaiting_ >= kMostPosted) {
            behind = !batching_;
            if (behind) beginBatch();
            queued_.push_back(handOver);
            if (!behind) return;
        } else {
            ++postedWaiting_;
        }
    }
    // The window's first pass comes after the posted hand-overs; it starts its looks.
    if (behind) return askForPass();
    markHandedOver(handOver);
    QCoreApplication::postEvent(&window_, handOver);
}

bool HandOverBatches::batching() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return batching_;
}

void HandOverBatches::handled(const AgentMsgEvent& handOver) {
    if (&handOver != takenNow_) {
        std::lock_guard<std::mutex> lock(mutex_);
        --postedWaiting_;
    }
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
        if (!batching_) beginBatch();
    }
    looks_.start();
}

// Under the lock.
void HandOverBatches::beginBatch() {
    batching_ = true;
    ++batchNumber_;
}

void HandOverBatches::look() {
    if (anythingQueued()) return askForPass();
    if (comingFast()) return;
    // Caught up. A pass left waiting would come after hand-overs posted from now on and take
    // later ones before them, so none is left.
    QCoreApplication::removePostedEvents(this, kTakeQueued);
    passAsked_ = false;
    {
        // Under the lock, so that nothing can be queued behind the switch.
        std::lock_guard<std::mutex> lock(mutex_);
        if (queued_.empty()) batching_ = false;
    }
    if (batching())
        askForPass();
    else
        looks_.stop();
}

bool HandOverBatches::anythingQueued() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !queued_.empty();
}

// One pass waiting at a time, so that a slow window's looks do not pile passes up in front of
// whatever is queued behind them. Any thread.
void HandOverBatches::askForPass() {
    if (passAsked_.exchange(true)) return;
    QCoreApplication::postEvent(this, new QEvent(kTakeQueued));
}

bool HandOverBatches::event(QEvent* event) {
    if (event->type() != kTakeQueued) return QObject::event(event);
    // The reader may have begun the batching: then the window looks from now on.
    if (!looks_.isActive() && batching()) looks_.start();
    takeQueued();
    return true;
}

// One at a time, so that a message box opened by one hand-over takes the next ones in order.
// Should batching end and begin again meanwhile (in that box's loop), the pass ends: what is
// queued now belongs behind hand-overs posted in between, and the new batch's own pass
// comes after them.
void HandOverBatches::takeQueued() {
    passAsked_ = false;
    const unsigned batch = currentBatch();
    QElapsedTimer pass;
    pass.start();
    while (AgentMsgEvent* handOver = takeOldest(batch)) {
        const std::unique_ptr<AgentMsgEvent> owned(handOver);
        const AgentMsgEvent* const outer = takenNow_;  // a message box's loop sends in between
        takenNow_ = handOver;
        QCoreApplication::sendEvent(&window_, owned.get());
        takenNow_ = outer;
        if (pass.elapsed() >= kPassMilliseconds) {
            if (currentBatch() == batch) askForPass();
            return;
        }
    }
}

// The number of the batch going on, or none (0) between batches.
unsigned HandOverBatches::currentBatch() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return batching_ ? batchNumber_ : 0;
}

AgentMsgEvent* HandOverBatches::takeOldest(unsigned batch) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queued_.empty() || !batching_ || batchNumber_ != batch) return nullptr;
    AgentMsgEvent* oldest = queued_.front();
    queued_.pop_front();
    return oldest;
}
