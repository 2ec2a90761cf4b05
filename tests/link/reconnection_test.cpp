// SPDX-License-Identifier: MIT
// Starting the link again by itself, and the observers of its state.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "link/link_reconnection.h"
#include "link/link_rig.h"
#include "link/link_state.h"
#include "link/server_link.h"

namespace {

// What the server link told its observers, in order; `name` marks this observer's entries
// where several write to one list.
class RecordingObserver final : public LinkObserver {
  public:
    RecordingObserver() : events(own_) {}
    RecordingObserver(std::vector<std::string>& shared, std::string name)
        : events(shared), name_(std::move(name)) {}
    std::vector<std::string>& events;
    void linkStarted() override { record("started"); }
    void registrationAccepted() override { record("accepted"); }
    void registrationRefused() override { record("refused"); }
    void linkLost() override { record("lost"); }
    void bodyReceived() override { record("body"); }
    void programEnding() override { record("ending"); }

  private:
    void record(const char* event) { events.push_back(name_ + event); }
    std::vector<std::string> own_;
    std::string name_;
};

class FakeTimer final : public OneShotTimer {
  public:
    int32_t armedMs = 0;  // 0: not running
    void startOnce(int32_t milliseconds) override { armedMs = milliseconds; }
    void stop() override { armedMs = 0; }
};

}  // namespace

TEST(Reconnection, ObserversHearOfEveryChangeWithOrWithoutTheSwitch) {
    for (int32_t reconnect : {0, 1}) {
        LinkRig rig;
        rig.link.setRestartedAfterLoss(reconnect != 0);
        RecordingObserver observer;
        rig.link.addObserver(observer);
        LoopbackListener server;
        SocketHandle peer = rig.startAgainst(server);
        rig.dispatch("1003,ok", AGENTMSG_DATA);
        rig.dispatch("**SYSMSG**ERROR-socket connection is closed/broken", AGENTMSG_SYSMSG);
        rig.dispatch("1003,failed,no", AGENTMSG_DATA);
        rig.link.closeForExit();
        EXPECT_EQ(observer.events, (std::vector<std::string>{"started", "body", "accepted", "lost",
                                                             "body", "refused", "ending"}))
            << reconnect;
        // The boxes of both are shown exactly as before without the switch, and not at all
        // with it; the status line has the texts either way.
        EXPECT_EQ(rig.messages.messageBoxes.size(), reconnect ? 0u : 2u);
        EXPECT_EQ(rig.messages.statusHistory,
                  (std::vector<std::string>{"Registration to server succeeded",
                                            "-socket connection is closed/broken",
                                            "Registration failed [no]; please check error and "
                                            "restart"}));
        EXPECT_TRUE(rig.connectionClosed());
        EXPECT_EQ(rig.window.timerMilliseconds, 0);
        closePeerSocket(peer);
    }
}

// A reconnection runs the whole Start sequence with the last good Start's host, port and
// period, whatever the boxes hold; its failures go to the status line only.
TEST(Reconnection, RunsTheStartSequenceAgainAndReportsFailuresInTheStatusLine) {
    LinkRig rig;
    rig.link.setRestartedAfterLoss(true);
    auto server = std::make_unique<LoopbackListener>();
    const int32_t port = server->port();
    SocketHandle peer = rig.startAgainst(*server, "3");
    rig.dispatch("**SYSMSG**ERROR-socket connection is closed/broken", AGENTMSG_SYSMSG);
    closePeerSocket(peer);
    server.reset();
    rig.typeInto("", "", "");  // boxes are not read again
    const int waitsBefore = rig.window.waits;

    EXPECT_FALSE(rig.link.restart());
    EXPECT_TRUE(rig.messages.messageBoxes.empty());
    EXPECT_EQ(rig.messages.statusLine, "ERROR: connect2server(127.0.0.1:" + std::to_string(port) +
                                           ") failed; error[connect() function error]");
    EXPECT_EQ(rig.window.waits, waitsBefore + 2);  // resolve and connect, the window alive

    LoopbackListener again;
    rig.settings.port = again.port();  // as if the server came back on its port
    rig.window.timerMilliseconds = 0;
    ASSERT_TRUE(rig.link.restart());
    SocketHandle second = again.acceptPeer();
    ASSERT_NE(second, kNoSocketHandle);
    EXPECT_EQ(rig.window.timerMilliseconds, 3000);
    EXPECT_FALSE(rig.window.controlsEnabled);
    EXPECT_FALSE(rig.connectionClosed());
    EXPECT_TRUE(rig.messages.messageBoxes.empty());
    closePeerSocket(second);
}

// Every observer added is told, however many the extensions add, in the order they came.
TEST(Reconnection, EveryObserverAddedIsToldInOrder) {
    LinkRig rig;
    std::vector<std::string> events;
    RecordingObserver first(events, "1:");
    RecordingObserver second(events, "2:");
    RecordingObserver third(events, "3:");
    for (RecordingObserver* observer : {&first, &second, &third}) rig.link.addObserver(*observer);
    rig.link.closeForExit();
    EXPECT_EQ(events, (std::vector<std::string>{"1:ending", "2:ending", "3:ending"}));
}

// The reconnection made beside the link: a loss shows no box, counts down, and the timer's
// expiry starts the link again through its restart entry point.
TEST(Reconnection, AttachedReconnectionStartsTheLinkAgainAfterALoss) {
    LinkRig rig;
    LinkState state{rig.clock};
    FakeTimer timer;
    LinkReconnection reconnection(rig.link, timer, state, [] { return 0.5; });  // no jitter
    auto server = std::make_unique<LoopbackListener>();
    SocketHandle peer = rig.startAgainst(*server);
    rig.dispatch("1003,ok", AGENTMSG_DATA);
    rig.dispatch("**SYSMSG**ERROR-socket connection is closed/broken", AGENTMSG_SYSMSG);
    closePeerSocket(peer);
    server.reset();
    EXPECT_TRUE(rig.messages.messageBoxes.empty());
    EXPECT_EQ(timer.armedMs, Reconnector::kFirstDelayMs);

    LoopbackListener again;
    rig.settings.port = again.port();  // as if the server came back on its port
    reconnection.timerFired();
    SocketHandle second = again.acceptPeer();
    ASSERT_NE(second, kNoSocketHandle);
    EXPECT_FALSE(rig.connectionClosed());
    EXPECT_FALSE(rig.window.controlsEnabled);
    rig.link.closeForExit();
    closePeerSocket(second);
}
