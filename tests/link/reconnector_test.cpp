// SPDX-License-Identifier: MIT
#include "link/reconnector.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/fake_clock.h"

namespace {

class FakeTimer final : public OneShotTimer {
  public:
    int32_t armedMs = 0;  // 0: not running
    void startOnce(int32_t milliseconds) override { armedMs = milliseconds; }
    void stop() override { armedMs = 0; }
};

// The link's Start sequence as the test decides it goes; each attempt tells the observers
// what a real one would.
class FakeLink final : public ReconnectTarget {
  public:
    std::vector<Reconnector*> observers;
    LinkState* state = nullptr;
    bool connects = true;
    int attempts = 0;
    std::function<void()> duringAttempt;  // what the window handles while it connects
    std::vector<std::string> abandoned;   // the reasons given
    void abandonAttempt(const char* reason) override { abandoned.emplace_back(reason); }
    bool reconnect() override {
        ++attempts;
        if (duringAttempt) duringAttempt();
        if (connects) {
            state->linkStarted();
            for (Reconnector* r : observers) r->linkStarted();
        }
        return connects;
    }
};

struct ReconnectRig {
    FakeClock clock;
    LinkState state{clock};
    FakeTimer timer;
    FakeLink link;
    double fraction = 0.5;  // no jitter
    Reconnector reconnector{link, timer, state, [this] { return fraction; }};

    ReconnectRig() {
        link.state = &state;
        link.observers.push_back(&reconnector);
        goodStart();
    }
    void goodStart() {
        state.linkStarted();
        reconnector.linkStarted();
        state.registrationAccepted();
        reconnector.registrationAccepted();
    }
    void lose() {
        state.linkLost();
        reconnector.linkLost();
    }
    // Runs the timer until the next attempt; the milliseconds it waited.
    int32_t waitForAttempt() {
        const int before = link.attempts;
        int32_t waited = 0;
        while (link.attempts == before && timer.armedMs > 0) {
            const int32_t step = timer.armedMs;
            timer.armedMs = 0;
            waited += step;
            reconnector.timerFired();
        }
        return waited;
    }
};

TEST(Reconnector, BacksOffFromOneSecondToSixtyAndStartsOverOnceLive) {
    ReconnectRig rig;
    rig.link.connects = false;
    rig.lose();
    std::vector<int32_t> delays;
    for (int attempt = 0; attempt < 9; ++attempt) delays.push_back(rig.waitForAttempt());
    EXPECT_EQ(delays,
              (std::vector<int32_t>{1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000, 60000}));
    rig.link.connects = true;
    rig.waitForAttempt();
    EXPECT_EQ(rig.state.text(), std::string("CONNECTED"));
    rig.reconnector.registrationAccepted();
    rig.lose();
    EXPECT_EQ(rig.waitForAttempt(), 1000);
}

TEST(Reconnector, JitterStaysWithinTwentyPercentEitherWay) {
    for (double fraction : {0.0, 0.999999}) {
        ReconnectRig rig;
        rig.fraction = fraction;
        rig.link.connects = false;
        rig.lose();
        for (int32_t base : {1000, 2000, 4000, 8000}) {
            const int32_t waited = rig.waitForAttempt();
            EXPECT_EQ(waited, fraction == 0.0 ? base * 8 / 10 : base * 12 / 10) << base;
        }
    }
}

TEST(Reconnector, CountsDownInWholeSecondsWithTheAttempt) {
    ReconnectRig rig;
    rig.link.connects = false;
    rig.lose();
    for (int attempt = 1; attempt < 4; ++attempt) rig.waitForAttempt();
    EXPECT_EQ(rig.state.text(), std::string("RECONNECTING in 8 s (attempt 4)"));
    EXPECT_EQ(rig.timer.armedMs, 1000);
    rig.timer.armedMs = 0;
    rig.reconnector.timerFired();
    EXPECT_EQ(rig.state.text(), std::string("RECONNECTING in 7 s (attempt 4)"));
}

// A refused registration, and a link lost before the reply, count as failed attempts.
TEST(Reconnector, RefusalsAndLossesBeforeTheReplyAreRetriedWithTheNextDelay) {
    ReconnectRig rig;
    rig.lose();
    EXPECT_EQ(rig.waitForAttempt(), 1000);
    rig.state.registrationRefused();
    rig.reconnector.registrationRefused();
    EXPECT_EQ(rig.waitForAttempt(), 2000);
    rig.lose();
    EXPECT_EQ(rig.waitForAttempt(), 4000);
    EXPECT_EQ(rig.link.attempts, 3);
}

// The reader reports one loss six times, and the reports of the connection before come in
// while the next attempt connects: none of them schedules another attempt.
TEST(Reconnector, FurtherReportsOfTheSameLossChangeNothing) {
    ReconnectRig rig;
    rig.lose();
    const int32_t armed = rig.timer.armedMs;
    for (int report = 0; report < 5; ++report) rig.lose();
    EXPECT_EQ(rig.reconnector.attempt(), 1);
    EXPECT_EQ(rig.timer.armedMs, armed);

    rig.link.connects = false;
    rig.link.duringAttempt = [&rig] {
        for (int report = 0; report < 6; ++report) rig.reconnector.linkLost();
    };
    EXPECT_EQ(rig.waitForAttempt(), 1000);
    EXPECT_EQ(rig.reconnector.attempt(), 2);
    EXPECT_EQ(rig.waitForAttempt(), 2000);
    EXPECT_EQ(rig.reconnector.attempt(), 3);
}

// A server that takes the registration and never answers: the wait shows, and after 30 s
// the connection is given up and tried again with the back-off; a reply in time ends the wait.
TEST(Reconnector, NoReplyWithinThirtySecondsIsAFailedAttempt) {
    ReconnectRig rig;
    rig.lose();
    EXPECT_EQ(rig.waitForAttempt(), 1000);  // connects, and no reply comes
    EXPECT_EQ(rig.state.text(), std::string("CONNECTED"));
    int32_t waited = 0;
    while (rig.link.abandoned.empty() && rig.timer.armedMs > 0 && waited < 60000) {
        waited += rig.timer.armedMs;
        rig.timer.armedMs = 0;
        rig.reconnector.timerFired();
        if (waited == 12000) {
            EXPECT_EQ(rig.state.text(), std::string("CONNECTED, no reply for 12 s"));
        }
    }
    EXPECT_EQ(waited, Reconnector::kReplyTimeoutMs);
    EXPECT_EQ(rig.link.abandoned,
              (std::vector<std::string>{"No reply to the registration within 30 s"}));
    EXPECT_EQ(rig.state.text(), std::string("RECONNECTING in 2 s (attempt 2)"));
    for (int report = 0; report < 6; ++report) rig.lose();  // the closed connection's reports
    EXPECT_EQ(rig.reconnector.attempt(), 2);

    EXPECT_EQ(rig.waitForAttempt(), 2000);
    rig.state.registrationAccepted();
    rig.reconnector.registrationAccepted();
    EXPECT_EQ(rig.timer.armedMs, 0);
    EXPECT_EQ(rig.state.text(), std::string("LIVE"));
    EXPECT_EQ(rig.link.abandoned.size(), 1u);
}

TEST(Reconnector, ExitStopsTheTimerAndNoAttemptFollows) {
    ReconnectRig rig;
    rig.lose();
    rig.reconnector.programEnding();
    EXPECT_EQ(rig.timer.armedMs, 0);
    rig.reconnector.timerFired();
    rig.lose();
    EXPECT_EQ(rig.link.attempts, 0);
    EXPECT_EQ(rig.timer.armedMs, 0);
}

TEST(Reconnector, NothingHappensBeforeAGoodStart) {
    FakeClock clock;
    LinkState state{clock};
    FakeTimer timer;
    FakeLink link;
    Reconnector reconnector{link, timer, state, [] { return 0.5; }};
    reconnector.linkLost();
    reconnector.registrationRefused();
    EXPECT_EQ(timer.armedMs, 0);
    EXPECT_EQ(state.text(), std::string("NOT CONNECTED"));
}

}  // namespace
