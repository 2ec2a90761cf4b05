// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "web/wallboard_feed.h"

// What one viewer is still to be sent. Messages are made for it at most once per `minGapMs`
// (10 a second by default), each covering every change since the last; they wait here until
// its connection takes them. A large message spaces out the next ones, so that a viewer is
// sent about `bytesPerSecond` at most: when nearly every row changes between two messages, a
// few a second show the board as well as ten, at a fraction of the board's time. The queue is
// bounded in bytes: a viewer too slow to take them loses the queue and is sent a fresh snapshot
// instead, so it never costs the board more than the bound.
class ViewerQueue {
  public:
    static constexpr std::size_t kDefaultByteBound = 1024 * 1024;
    static constexpr int64_t kDefaultMinGapMs = 100;
    static constexpr std::size_t kDefaultBytesPerSecond = 256 * 1024;

    explicit ViewerQueue(std::size_t byteBound = kDefaultByteBound,
                         int64_t minGapMs = kDefaultMinGapMs,
                         std::size_t bytesPerSecond = kDefaultBytesPerSecond)
        : byteBound_(byteBound),
          minGapMs_(minGapMs),
          bytesPerSecond_(bytesPerSecond),
          gapMs_(minGapMs) {}

    // Whether a message is to be made now: the gap since the last one has passed and there is
    // something new (or a snapshot is owed).
    bool due(int64_t nowMs, const FeedPosition& board) const;
    // A snapshot is owed: to a new viewer, and to one whose queue overflowed.
    bool wantsSnapshot() const { return wantsSnapshot_; }
    const FeedPosition& seen() const { return seen_; }

    // Queues `message`, which brings the viewer to `board`; viewers sent the same message share
    // it. A message that would take the queue past its bound drops the queue instead (a
    // message into an empty queue always fits, so a snapshot always goes).
    using Message = std::shared_ptr<const std::string>;
    void push(Message message, const FeedPosition& board, int64_t nowMs);

    bool empty() const { return messages_.empty(); }
    const std::string& front() const { return *messages_.front(); }
    void pop();
    std::size_t queuedBytes() const { return queuedBytes_; }
    // How many times the queue was dropped.
    uint32_t overflows() const { return overflows_; }

  private:
    std::size_t byteBound_;
    int64_t minGapMs_;
    std::size_t bytesPerSecond_;
    int64_t gapMs_;  // after the last message made
    std::deque<Message> messages_;
    std::size_t queuedBytes_ = 0;
    FeedPosition seen_;
    bool wantsSnapshot_ = true;
    bool sentOnce_ = false;
    int64_t lastMadeMs_ = 0;
    uint32_t overflows_ = 0;
};
