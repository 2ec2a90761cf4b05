// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>

#include "link/link_observer.h"
#include "link/link_state.h"

// A uniformly random value in [0, 1) for the jitter, from a generator started afresh each run.
double randomJitterFraction();

// A timer that fires once after the time it was started with, on the window thread.
class OneShotTimer {
  public:
    virtual ~OneShotTimer() = default;
    virtual void startOnce(int32_t milliseconds) = 0;
    virtual void stop() = 0;
};

// What a reconnection runs: the whole Start sequence again with the host, port and period of
// the last good Start. true when it connected and sent the registration.
class ReconnectTarget {
  public:
    virtual ~ReconnectTarget() = default;
    virtual bool reconnect() = 0;
    // Gives up a connection whose registration got no reply: `reason` to the status line,
    // the connection closed.
    virtual void abandonAttempt(const char* reason) = 0;
};

// -reconnect: after a good Start, a lost link or a refused registration starts the link
// again after 1 s, then 2, 4, 8 ... up to 60 s between attempts, each with up to 20 % random
// jitter either way, until a registration is accepted. The countdown shows in the link state.
// A server that accepts the connection but sends no reply to the registration within
// kReplyTimeoutMs is treated as a failed attempt too; the wait shows in the link state.
class Reconnector final : public LinkObserver {
  public:
    static constexpr int32_t kFirstDelayMs = 1000;
    static constexpr int32_t kLongestDelayMs = 60000;
    static constexpr double kJitter = 0.2;
    static constexpr int32_t kReplyTimeoutMs = 30000;

    // `randomFraction` gives values in [0, 1) for the jitter.
    Reconnector(ReconnectTarget& link, OneShotTimer& timer, LinkState& state,
                std::function<double()> randomFraction);

    void linkStarted() override;
    void registrationAccepted() override;
    void registrationRefused() override { linkLost(); }
    void linkLost() override;
    void bodyReceived() override {}
    void programEnding() override;
    // The timer's expiry: the wait for a reply or the countdown goes on, or the next attempt
    // runs.
    void timerFired();

    bool waiting() const { return phase_ == Phase::Waiting; }
    int32_t attempt() const { return attempt_; }

  private:
    enum class Phase { Off, Live, Waiting, Connecting, AwaitingReply, Ended };

    void scheduleNextAttempt();
    void tick();
    void awaitReply();
    void replyTick();

    ReconnectTarget& link_;
    OneShotTimer& timer_;
    LinkState& state_;
    std::function<double()> randomFraction_;
    Phase phase_ = Phase::Off;
    int32_t attempt_ = 0;      // of the current outage; 0 while live
    int32_t remainingMs_ = 0;  // until the next attempt
    int32_t tickMs_ = 0;       // the timer's current interval
    bool awaitingReply_ = false;
    int32_t waitedForReplyMs_ = 0;
};
