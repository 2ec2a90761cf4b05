// SPDX-License-Identifier: MIT
#include "app/hand_over_batches.h"

#include <QCoreApplication>
#include <QEvent>
#include <memory>

#include "app/agent_msg_event.h"

namespace {

// Posted by the window to itself at each look: it comes after every hand-over posted before.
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
    if (!spanStart_.isValid() || spanStart_.elapsed() >= kSpanMilliseconds) {
        spanStart_.start();
        handledInSpan_ = 0;
    }
    if (++handledInSpan_ > kFastPerSpan && !looks_.isActive()) startBatching();
}

void HandOverBatches::startBatching() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batching_ = true;
    }
    quietLooks_ = 0;
    looks_.start();
}

void HandOverBatches::look() {
    bool empty = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        empty = queued_.empty();
    }
    if (!empty) {
        quietLooks_ = 0;
        QCoreApplication::postEvent(this, new QEvent(kTakeQueued));
    } else if (++quietLooks_ >= kQuietLooks) {
        stopBatching();
    }
}

// Whatever was queued before the switch is taken now, before anything posted after it.
void HandOverBatches::stopBatching() {
    looks_.stop();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batching_ = false;
    }
    takeQueued();
}

bool HandOverBatches::event(QEvent* event) {
    if (event->type() != kTakeQueued) return QObject::event(event);
    takeQueued();
    return true;
}

// One at a time, so that a message box opened by one hand-over takes the next ones in order.
void HandOverBatches::takeQueued() {
    while (AgentMsgEvent* handOver = takeOldest()) {
        const std::unique_ptr<AgentMsgEvent> owned(handOver);
        QCoreApplication::sendEvent(&window_, owned.get());
    }
}

AgentMsgEvent* HandOverBatches::takeOldest() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queued_.empty()) return nullptr;
    AgentMsgEvent* oldest = queued_.front();
    queued_.pop_front();
    return oldest;
}
