// SPDX-License-Identifier: MIT
#include "e2e_hand_over_watch.h"

#include <QEvent>
#include <QMetaObject>

#include "app/agent_msg_event.h"
#include "link/agent_msg_target.h"

HandOverWatch::HandOverWatch(QObject& window, int64_t expectedBodies,
                             std::function<void()> allArrived)
    : window_(window), expected_(expectedBodies), allArrived_(std::move(allArrived)) {
    // Every event sent to the window now passes through eventFilter before the window handles it.
    window_.installEventFilter(this);
}

bool HandOverWatch::eventFilter(QObject* watched, QEvent* event) {
    // Other objects and event types pass through untouched.
    if (watched != &window_ || event->type() != AgentMsgEvent::kType) return false;
    auto* handOver = dynamic_cast<AgentMsgEvent*>(event);
    if (handOver == nullptr) return false;
    // A link report is counted and swallowed by returning true, so the window never handles it;
    // finish runs at once.
    if (handOver->kind() == AGENTMSG_SYSMSG) {
        ++linkReports_;
        finish();
        return true;
    }
    // Bodies still go on to the window; finish fires on exactly the expected count, and later
    // bodies never reach it again.
    if (++bodies_ == expected_) finish();
    return false;
}

void HandOverWatch::finish() {
    if (finished_) return;
    finished_ = true;
    // Queued on the window, so allArrived runs after the current event, the last body, has been
    // handled; finished_ keeps it to one call.
    QMetaObject::invokeMethod(&window_, allArrived_, Qt::QueuedConnection);
}

bool PaintCounter::eventFilter(QObject*, QEvent* event) {
    // Returning false lets every paint reach the widget.
    if (event->type() == QEvent::Paint) ++paints_;
    return false;
}
