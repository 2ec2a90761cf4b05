// SPDX-License-Identifier: MIT
// Starting the link again by itself, and the observers of its state.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "link/link_rig.h"
#include "link/server_link.h"

namespace {

// What the server link told its observers, in order.
class RecordingObserver final : public LinkObserver {
  public:
    std::vector<std::string> events;
    void linkStarted() override { events.push_back("started"); }
    void registrationAccepted() override { events.push_back("accepted"); }
    void registrationRefused() override { events.push_back("refused"); }
    void linkLost() override { events.push_back("lost"); }
    void bodyReceived() override { events.push_back("body"); }
    void programEnding() override { events.push_back("ending"); }
};

}  // namespace

TEST(Reconnection, ObserversHearOfEveryChangeWithOrWithoutTheSwitch) {
    for (int32_t reconnect : {0, 1}) {
        LinkRig rig;
        rig.settings.reconnect = reconnect;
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
    rig.settings.reconnect = 1;
    auto server = std::make_unique<LoopbackListener>();
    const int32_t port = server->port();
    SocketHandle peer = rig.startAgainst(*server, "3");
    rig.dispatch("**SYSMSG**ERROR-socket connection is closed/broken", AGENTMSG_SYSMSG);
    closePeerSocket(peer);
    server.reset();
    rig.typeInto("", "", "");  // boxes are not read again
    const int waitsBefore = rig.window.waits;

    EXPECT_FALSE(rig.link.reconnect());
    EXPECT_TRUE(rig.messages.messageBoxes.empty());
    EXPECT_EQ(rig.messages.statusLine, "ERROR: connect2server(127.0.0.1:" + std::to_string(port) +
                                           ") failed; error[connect() function error]");
    EXPECT_EQ(rig.window.waits, waitsBefore + 2);  // resolve and connect, the window alive

    LoopbackListener again;
    rig.settings.port = again.port();  // as if the server came back on its port
    rig.window.timerMilliseconds = 0;
    ASSERT_TRUE(rig.link.reconnect());
    SocketHandle second = again.acceptPeer();
    ASSERT_NE(second, kNoSocketHandle);
    EXPECT_EQ(rig.window.timerMilliseconds, 3000);
    EXPECT_FALSE(rig.window.controlsEnabled);
    EXPECT_FALSE(rig.connectionClosed());
    EXPECT_TRUE(rig.messages.messageBoxes.empty());
    closePeerSocket(second);
}
