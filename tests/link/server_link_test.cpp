// SPDX-License-Identifier: MIT
// The Start command and the connection it makes.
#include "link/server_link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "link/link_rig.h"

// Each case types one set of box contents into a fresh rig and presses Start once. It expects
// exactly one message box, no status line, the controls still enabled and no timer. The fields
// show how far the checks got before stopping. In "six port digits, empty refresh", the port box
// keeps its first five digits, "12345", and 12345 is stored. The refresh box is then read once,
// found empty and refused, which leaves refreshSeconds at 0.
TEST(StartCommand, ChecksTheBoxesInOrder) {
    // Forty characters, so the "host cut to 30" case can expect only the first 30 to remain in the
    // box.
    const std::string longHost(40, 'h');
    // The last case expects a connection to this port to fail with the connect() error, and the
    // text of that error repeats the port.
    const std::string refused = std::to_string(refusedPort());
    const struct {
        const char* name;
        std::string host, port, refresh;
        std::string box;  // the one message box
        std::string hostAfter, portAfter;
        // Expected values of settings.port and settings.refreshSeconds after the press. A refused
        // port such as 65536 or 0 is still stored.
        int32_t port_, refreshSeconds;
        // How many times the refresh box was read. It is 0 whenever the host or port check stops
        // the press first.
        int refreshReads;
    } cases[] = {
        {"empty host", "", "5139", "2", "WARNING: host name of Tavrel must be specified", "",
         "5139", 5139, 2, 0},
        {"host cut to 30, empty port", longHost, "", "2",
         "WARNING: TCP port is out of range (1...65535) or empty", longHost.substr(0, 30), "", 0, 2,
         0},
        {"six port digits, empty refresh", "127.0.0.1", "123456", "",
         "WARNING: state duration refresh timer out of range (1...60) or empty", "127.0.0.1",
         "12345", 12345, 0, 1},
        {"leading zeros, refresh 0", "127.0.0.1", "00080", "0",
         "WARNING: state duration refresh timer out of range (1...60) or empty", "127.0.0.1", "80",
         80, 0, 1},
        {"port 65536", "127.0.0.1", "65536", "2",
         "WARNING: TCP port is out of range (1...65535) or empty", "127.0.0.1", "65536", 65536, 2,
         0},
        {"port 0", "127.0.0.1", "0", "2", "WARNING: TCP port is out of range (1...65535) or empty",
         "127.0.0.1", "0", 0, 2, 0},
        {"refresh 61", "127.0.0.1", "5139", "61",
         "WARNING: state duration refresh timer out of range (1...60) or empty", "127.0.0.1",
         "5139", 5139, 61, 1},
        {"four refresh digits cut to three", "127.0.0.1", "5139", "1234",
         "WARNING: state duration refresh timer out of range (1...60) or empty", "127.0.0.1",
         "5139", 5139, 123, 1},
        {"dotted number above 255", "256.1.1.1", "5139", "60",
         "ERROR: getipaddress(256.1.1.1) failed; error[invalid host name or IP address]",
         "256.1.1.1", "5139", 5139, 60, 1},
        {"address 0", "0.0.0.0", "5139", "60",
         "ERROR: connect2server(0.0.0.0:5139) failed; error[invalid host name or IP address]",
         "0.0.0.0", "5139", 5139, 60, 1},
        {"refused connection", "127.0.0.1", refused, "1",
         "ERROR: connect2server(127.0.0.1:" + refused + ") failed; error[connect() function error]",
         "127.0.0.1", refused, std::stoi(refused), 1, 1},
    };
    for (const auto& c : cases) {
        LinkRig rig;
        // Preset to 2 so that a case which never reads the refresh box shows this value untouched.
        // A case that reads and refuses it shows the value it parsed, such as 0, 61 or 123.
        rig.settings.refreshSeconds = 2;
        rig.typeInto(c.host, c.port, c.refresh);
        rig.link.OnStart();
        EXPECT_EQ(rig.messages.messageBoxes, std::vector<std::string>{c.box}) << c.name;
        EXPECT_TRUE(rig.messages.statusHistory.empty()) << c.name;
        EXPECT_EQ(rig.window.box(ConnectBox::Host), c.hostAfter) << c.name;
        EXPECT_EQ(rig.window.box(ConnectBox::Port), c.portAfter) << c.name;
        EXPECT_EQ(rig.window.box(ConnectBox::Refresh), c.refresh) << c.name;  // never rewritten
        EXPECT_EQ(rig.settings.port, c.port_) << c.name;
        EXPECT_EQ(rig.settings.refreshSeconds, c.refreshSeconds) << c.name;
        // Counting reads shows the refresh box is reached only after the host and port pass.
        EXPECT_EQ(rig.window.reads[static_cast<int>(ConnectBox::Refresh)], c.refreshReads)
            << c.name;
        // A refused press leaves everything open for another try.
        EXPECT_TRUE(rig.window.controlsEnabled) << c.name;
        EXPECT_EQ(rig.window.timerMilliseconds, 0) << c.name;
    }
}

// A failed press is followed by a good one on the same rig. The good press sends the 12-byte
// registration, disables the controls and starts a 4000 ms timer (refresh "4" × 1000). It adds no
// message box beyond the one left by the failure.
TEST(StartCommand, GoodStartRegistersDisablesControlsAndStartsTheTimer) {
    LinkRig rig;
    LoopbackListener server;
    rig.typeInto("127.0.0.1", std::to_string(refusedPort()), "4");
    rig.link.OnStart();  // fails: everything stays open for a second press
    ASSERT_TRUE(rig.window.controlsEnabled);
    ASSERT_EQ(rig.messages.messageBoxes.size(), 1u);

    // Presses Start again, this time against the listening server with refresh "4", and returns
    // the server's end of the new connection.
    SocketHandle peer = rig.startAgainst(server, "4");
    ASSERT_NE(peer, kNoSocketHandle);
    char registration[12];
    // The first bytes on the connection must be the registration frame and nothing shorter.
    ASSERT_TRUE(receiveExactly(peer, registration, sizeof registration, 5000));
    EXPECT_EQ(std::memcmp(registration, kRegistrationFrame, 12), 0);
    EXPECT_FALSE(rig.window.controlsEnabled);
    EXPECT_EQ(rig.window.timerMilliseconds, 4000);
    EXPECT_EQ(rig.messages.messageBoxes.size(), 1u);
    EXPECT_TRUE(rig.messages.statusHistory.empty());  // the reply writes it

    // Only the reader thread hands a received frame on, so the check waits for the main window's
    // post rather than reading it at once.
    sendText(peer, frame("1003,ok"));  // the reader hands the reply to the main window
    ASSERT_TRUE(rig.mainWindow.waitForPosts(1));
    EXPECT_EQ(rig.mainWindow.posts()[0].text, "1003,ok");
    closePeerSocket(peer);
}

// The rig is held by a unique_ptr so it can be destroyed before the end of the test. mainWindow is
// declared first so it outlives the rig that points at it.
TEST(StartCommand, ExitAndProgramEndLeaveTheReaderQuiet) {
    RecordingAgentMsgTarget mainWindow;
    LoopbackListener server;
    auto rig = std::make_unique<LinkRig>();
    rig->settings.mainWindow = &mainWindow;
    SocketHandle peer = rig->startAgainst(server);
    ASSERT_FALSE(rig->window.controlsEnabled);
    // After closeForExit, the connection must be closed and the reader must post nothing, neither
    // within 300 ms nor by the time the rig is destroyed.
    rig->link.closeForExit();
    EXPECT_TRUE(rig->connectionClosed());
    // A reader that went on reporting would have posted its first report by now.
    EXPECT_FALSE(mainWindow.waitForPosts(1, std::chrono::milliseconds(300)));
    rig.reset();  // waits for the reader to end
    EXPECT_TRUE(mainWindow.posts().empty());
    closePeerSocket(peer);
}

// A dispatched fatal report closes the first connection. The hook then runs while a later Start
// waits: it dispatches another stale fatal report of the earlier reader and presses Start again.
// The new connection must survive this, and each of the two stale reports must raise one message
// box.
TEST(StartCommand, ReportsOfTheEarlierConnectionHandledWhileWaitingLeaveTheNewOneAlone) {
    LinkRig rig;
    LoopbackListener first, second;
    SocketHandle firstPeer = rig.startAgainst(first);
    ASSERT_NE(firstPeer, kNoSocketHandle);
    rig.dispatch("**SYSMSG**ERROR-socket connection is closed/broken", AGENTMSG_SYSMSG);
    ASSERT_TRUE(rig.connectionClosed());
    int startsMeanwhile = 0;
    rig.window.duringWait = [&] {
        // The earlier reader's reports come in, and a second Start (say, from a screen
        // reader's press action) arrives while the first one waits.
        rig.dispatch("**SYSMSG**ERROR-socket connection is closed/broken", AGENTMSG_SYSMSG);
        ++startsMeanwhile;
        rig.link.OnStart();
    };
    // Counted here so that only boxes raised during the second connection's Start are compared.
    const int boxesBefore = static_cast<int>(rig.messages.messageBoxes.size());
    SocketHandle secondPeer = rig.startAgainst(second);
    ASSERT_NE(secondPeer, kNoSocketHandle);
    EXPECT_EQ(rig.window.waits, 4);  // name and connection, once for each good Start
    EXPECT_EQ(startsMeanwhile, 2);
    // The stale report handled during the wait must not close the connection being made.
    EXPECT_FALSE(rig.connectionClosed());
    EXPECT_EQ(rig.messages.messageBoxes.size(), boxesBefore + 2u);  // the two fatal reports
    char registration[12];
    ASSERT_TRUE(receiveExactly(secondPeer, registration, sizeof registration, 5000));
    EXPECT_FALSE(rig.window.controlsEnabled);
    // The second Start still disables the controls and starts its 2000 ms timer.
    EXPECT_EQ(rig.window.timerMilliseconds, 2000);
    closePeerSocket(firstPeer);
    closePeerSocket(secondPeer);
}
