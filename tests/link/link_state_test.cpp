// SPDX-License-Identifier: MIT
#include "link/link_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_clock.h"

namespace {

// Keeps only the last text and staleness shown, and counts how often the state pushed them.
class RecordingView final : public LinkStateView {
  public:
    std::string text;
    bool stale = false;
    int shown = 0;
    void showLinkState(const char* shownText, bool shownStale) override {
        text = shownText;
        stale = shownStale;
        ++shown;
    }
};

// The state reads time from the fake clock, and the view is attached before any event happens.
struct LinkStateRig {
    FakeClock clock;
    LinkState state{clock};
    RecordingView view;
    LinkStateRig() { state.setView(&view); }
};

using Event = void (LinkState::*)();

// The events are applied in order to a fresh state, and text and stale are what the view must show
// afterwards.
struct Case {
    const char* name;
    std::vector<Event> events;
    const char* text;
    bool stale;
};

// No case sets the clock, so each "since 14:07:09" comes from the fake clock's starting local
// time.
TEST(LinkState, TextsAndStalenessFollowTheLink) {
    const Event started = &LinkState::linkStarted;
    const Event accepted = &LinkState::registrationAccepted;
    const Event refused = &LinkState::registrationRefused;
    const Event lost = &LinkState::linkLost;
    const std::vector<Case> cases = {
        {"before any Start", {}, "NOT CONNECTED", false},
        {"a Start that failed before connecting", {lost}, "NOT CONNECTED", false},
        {"connected, no reply yet", {started}, "CONNECTED", true},
        {"registered", {started, accepted}, "LIVE", false},
        {"refused", {started, refused}, "REFUSED", true},
        {"refused, then the closed link's reports",
         {started, refused, lost, lost},
         "REFUSED",
         true},
        {"lost while live", {started, accepted, lost}, "DISCONNECTED since 14:07:09", true},
        {"lost before the reply", {started, lost}, "DISCONNECTED since 14:07:09", true},
        {"live again after a new Start",
         {started, accepted, lost, started, accepted},
         "LIVE",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkStateRig rig;
        // Each event is called through a member-function pointer on the rig's own state.
        for (Event event : c.events) (rig.state.*event)();
        EXPECT_EQ(rig.view.text, c.text);
        EXPECT_EQ(rig.view.stale, c.stale);
        // text() must agree with what was last pushed to the view.
        EXPECT_EQ(rig.state.text(), std::string(c.text));
    }
}

// The six ERROR reports of one loss keep the time of the first.
TEST(LinkState, DisconnectedKeepsTheTimeOfTheFirstReport) {
    LinkStateRig rig;
    rig.state.linkStarted();
    rig.state.registrationAccepted();
    rig.clock.local = {2024, 3, 5, 9, 5, 3};
    rig.state.linkLost();
    // The second report's clock time, 09:05:08, must not replace the time already shown.
    rig.clock.local = {2024, 3, 5, 9, 5, 8};
    rig.state.linkLost();
    EXPECT_EQ(rig.view.text, "DISCONNECTED since 09:05:03");
}

TEST(LinkState, ReconnectingCountsDownAndStaysStale) {
    LinkStateRig rig;
    rig.state.linkStarted();
    rig.state.registrationAccepted();
    rig.state.linkLost();
    // The seconds and the attempt number appear in the text as given, and the state stays stale.
    rig.state.reconnecting(8, 4);
    EXPECT_EQ(rig.view.text, "RECONNECTING in 8 s (attempt 4)");
    EXPECT_TRUE(rig.view.stale);
    rig.state.linkLost();  // a late report of the old connection
    EXPECT_EQ(rig.view.text, "RECONNECTING in 8 s (attempt 4)");
}

// Only a loss or refusal that stays (no reconnection counting down) says what to do.
TEST(LinkState, SaysWhatToDoOnlyWhileALossOrRefusalStays) {
    LinkStateRig rig;
    char advice[160];
    auto whatToDo = [&] {
        rig.state.describeWhatToDo(advice, sizeof advice);
        return std::string(advice);
    };
    // There is no advice before any Start, nor while the link is live.
    EXPECT_EQ(whatToDo(), "");
    rig.state.linkStarted();
    rig.state.registrationAccepted();
    EXPECT_EQ(whatToDo(), "");
    rig.state.linkLost();
    EXPECT_NE(whatToDo().find("connection to the server was lost"), std::string::npos);
    EXPECT_NE(whatToDo().find("-reconnect"), std::string::npos);
    // Once a reconnection counts down, the advice is empty again.
    rig.state.reconnecting(8, 1);
    EXPECT_EQ(whatToDo(), "");
    // A new Start followed by a refusal brings the refusal advice.
    rig.state.linkStarted();
    rig.state.registrationRefused();
    EXPECT_NE(whatToDo().find("turned the registration down"), std::string::npos);
}

TEST(LinkState, TooltipGivesTheLocalTimeOfTheLastMessage) {
    LinkStateRig rig;
    char line[64];
    rig.state.describeLastMessage(line, sizeof line);
    EXPECT_STREQ(line, "No message received yet");
    rig.state.bodyReceived();
    // The clock moves 75 s past the body's arrival and shows 14:08:24 local time, so the message
    // time is 14:08:24 minus 75 s, which is 14:07:09.
    rig.clock.now += 75;
    rig.clock.local = {2024, 3, 5, 14, 8, 24};
    rig.state.describeLastMessage(line, sizeof line);
    EXPECT_STREQ(line, "Last message 14:07:09");
    // Across midnight the time of day goes back to the day before.
    rig.clock.local = {2024, 3, 6, 0, 0, 30};
    // Now only 60 s have passed and the local time is 00:00:30 on the 6th, so the message time is
    // 23:59:30 of the 5th.
    rig.clock.now = rig.clock.now - 75 + 60;
    rig.state.describeLastMessage(line, sizeof line);
    EXPECT_STREQ(line, "Last message 23:59:30");
}

}  // namespace
