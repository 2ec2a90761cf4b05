// SPDX-License-Identifier: MIT
#include "link/reconnector.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

namespace {
constexpr int32_t kCountdownStepMs = 1000;
constexpr char kNoReply[] = "No reply to the registration within 30 s";
}  // namespace

double randomJitterFraction() {
    // Boards that lost the same server must not all come back in the same second.
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

Reconnector::Reconnector(ReconnectTarget& link, OneShotTimer& timer, LinkState& state,
                         std::function<double()> randomFraction)
    : link_(link), timer_(timer), state_(state), randomFraction_(std::move(randomFraction)) {}

// A Start the user made arms the reconnection; one of ours awaits its reply.
void Reconnector::linkStarted() {
    if (phase_ == Phase::Off || phase_ == Phase::Live) phase_ = Phase::Live;
    if (phase_ == Phase::Connecting) phase_ = Phase::AwaitingReply;
    if (phase_ == Phase::Live || phase_ == Phase::AwaitingReply) awaitReply();
}

void Reconnector::registrationAccepted() {
    if (phase_ == Phase::Ended || phase_ == Phase::Off) return;
    phase_ = Phase::Live;
    attempt_ = 0;
    if (awaitingReply_) timer_.stop();
    awaitingReply_ = false;
}

// The reader's further reports of the same loss, and those handled while an attempt
// connects (they belong to the connection before), change nothing.
void Reconnector::linkLost() {
    if (phase_ == Phase::Live || phase_ == Phase::AwaitingReply) scheduleNextAttempt();
}

void Reconnector::programEnding() {
    phase_ = Phase::Ended;
    awaitingReply_ = false;
    timer_.stop();
}

void Reconnector::timerFired() {
    if (awaitingReply_) {
        replyTick();
        return;
    }
    if (phase_ != Phase::Waiting) return;
    remainingMs_ -= tickMs_;
    if (remainingMs_ > 0) {
        tick();
        return;
    }
    phase_ = Phase::Connecting;
    const bool started = link_.reconnect();
    if (phase_ == Phase::Ended) return;  // Exit while it connected
    if (!started) scheduleNextAttempt();
}

// A connection that takes the registration and never answers would otherwise leave the
// board CONNECTED for ever.
void Reconnector::awaitReply() {
    awaitingReply_ = true;
    waitedForReplyMs_ = 0;
    timer_.startOnce(kCountdownStepMs);
}

void Reconnector::replyTick() {
    waitedForReplyMs_ += kCountdownStepMs;
    if (waitedForReplyMs_ < kReplyTimeoutMs) {
        state_.awaitingReply(waitedForReplyMs_ / kCountdownStepMs);
        timer_.startOnce(kCountdownStepMs);
        return;
    }
    link_.abandonAttempt(kNoReply);
    scheduleNextAttempt();
}

void Reconnector::scheduleNextAttempt() {
    awaitingReply_ = false;
    ++attempt_;
    const int32_t doublings = std::min(attempt_ - 1, 16);
    const int32_t base = std::min(kFirstDelayMs << doublings, kLongestDelayMs);
    const double jitter = 1.0 + kJitter * (2.0 * randomFraction_() - 1.0);
    remainingMs_ = std::max(1, static_cast<int32_t>(std::lround(base * jitter)));
    phase_ = Phase::Waiting;
    tick();
}

// The timer runs in steps of at most a second, so the countdown shown stays true.
void Reconnector::tick() {
    tickMs_ = std::min(remainingMs_, kCountdownStepMs);
    const int32_t secondsLeft = (remainingMs_ + kCountdownStepMs - 1) / kCountdownStepMs;
    state_.reconnecting(secondsLeft, attempt_);
    timer_.startOnce(tickMs_);
}
