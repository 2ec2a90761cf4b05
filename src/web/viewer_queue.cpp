// SPDX-License-Identifier: MIT
#include "web/viewer_queue.h"

#include <algorithm>
#include <utility>

bool ViewerQueue::due(int64_t nowMs, const FeedPosition& board) const {
    // After the first push, nothing is due until the gap set by that push has passed. After that,
    // a message is due when a snapshot is wanted or the board's position differs from the one last
    // queued.
    if (sentOnce_ && nowMs - lastMadeMs_ < gapMs_) return false;
    return wantsSnapshot_ || !(board == seen_);
}

void ViewerQueue::push(Message message, const FeedPosition& board, int64_t nowMs) {
    sentOnce_ = true;
    lastMadeMs_ = nowMs;
    // The gap grows with the message: 50,000 bytes at 100,000 bytes per second set the next
    // message 500 ms later, and the gap is never less than minGapMs_.
    const auto pacedMs = static_cast<int64_t>(message->size() * 1000 / bytesPerSecond_);
    gapMs_ = std::max(minGapMs_, pacedMs);
    // An empty queue takes a message of any size. When the bound would be passed, everything
    // queued is dropped together with the new message, seen_ stays as it was, and the next message
    // must be a snapshot.
    if (!messages_.empty() && queuedBytes_ + message->size() > byteBound_) {
        messages_.clear();
        queuedBytes_ = 0;
        wantsSnapshot_ = true;
        ++overflows_;
        return;
    }
    queuedBytes_ += message->size();
    messages_.push_back(std::move(message));
    seen_ = board;
    wantsSnapshot_ = false;
}

void ViewerQueue::pop() {
    // The queue must not be empty here.
    queuedBytes_ -= messages_.front()->size();
    messages_.pop_front();
}
