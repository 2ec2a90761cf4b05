// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

// How many hand-overs of one connection may wait for the window at once: this bounds the
// memory a flood takes. The reader takes no more off the socket meanwhile, and TCP slows the
// server down. A click does not wait for all of them: the window takes them in passes of a
// few milliseconds with its event loop's turns in between. Fewer would cost throughput: the
// reader would wait for the window more often.
inline constexpr std::size_t kHandOversInFlight = 4096;

// Bounds the reader's hand-overs that the window has not yet handled. The reader takes a
// place before it posts and waits while all places are taken; the window gives the place
// back once the hand-over is handled (or dropped undelivered). Once the reader is waiting
// it goes on only when half the places are free again, so it is woken once for many
// hand-overs instead of once for each. open() ends every wait for good: the connection is
// over, and its last reports must never wait for a window that may be waiting for the
// reader. One thread enters (the connection's reader); any thread may leave. Neither side
// takes the lock unless the reader has to wait: the hand-over of every message passes here.
class HandOverGate {
  public:
    explicit HandOverGate(std::size_t capacity = kHandOversInFlight);
    HandOverGate(const HandOverGate&) = delete;
    HandOverGate& operator=(const HandOverGate&) = delete;

    void enter();
    void leave();
    void open();

    std::size_t inFlight() const { return inFlight_.load(); }

  private:
    void wake();
    bool mayGoOn() const { return open_.load() || inFlight_.load() < resumeBelow_; }

    const std::size_t capacity_;
    const std::size_t resumeBelow_;
    std::atomic<std::size_t> inFlight_{0};
    std::atomic<bool> waiting_{false};
    std::atomic<bool> open_{false};
    std::mutex mutex_;  // only for the reader's sleep and its wake-up
    std::condition_variable roomMade_;
};

// One place taken in a gate, given back when it is destroyed; it moves with the hand-over.
class HandOverPlace {
  public:
    HandOverPlace() = default;
    // Takes a place in `gate` (none taken without a gate), waiting for room if need be.
    explicit HandOverPlace(std::shared_ptr<HandOverGate> gate);
    ~HandOverPlace();
    HandOverPlace(HandOverPlace&& other) noexcept = default;
    HandOverPlace& operator=(HandOverPlace&& other) = delete;
    HandOverPlace(const HandOverPlace&) = delete;
    HandOverPlace& operator=(const HandOverPlace&) = delete;

  private:
    std::shared_ptr<HandOverGate> gate_;
};
