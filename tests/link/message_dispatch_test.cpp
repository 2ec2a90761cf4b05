// SPDX-License-Identifier: MIT
// What the server link does with each hand-over from the reader.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "link/link_rig.h"
#include "link/server_link.h"
#include "support/line_ends.h"

// Each case gets a fresh rig started against a local listener, so a socket exists that can be
// closed, and dispatches one hand-over. It then checks the status lines, message boxes, whether
// the connection closed, and the refresh timer.
TEST(MessageDispatch, SystemMessagesRegistrationRepliesAndOtherCodes) {
    // For SYSMSG reports this prefix goes before the box text, and the box text ends with "]".
    const std::string fatal = "Fatal error, connection closed; reset required\n[";
    const struct {
        const char* text;
        int32_t kind;
        // "1003,failed," puts what follows the third comma in brackets. "1003,failed" and "1003"
        // lack that field, so they count as invalid, with the text after "1003" in brackets.
        const char* status;  // nullptr: the status line is not touched
        const char* box;     // nullptr: no message box
        bool closes;
    } cases[] = {
        {"1003,ok", AGENTMSG_DATA, "Registration to server succeeded", nullptr, false},
        {"1003,ok,and more", AGENTMSG_DATA, "Registration to server succeeded", nullptr, false},
        {"1003,failed,", AGENTMSG_DATA, "Registration failed []; please check error and restart",
         "Registration failed []; please check error and restart", true},
        {"1003,failed,busy", AGENTMSG_DATA,
         "Registration failed [busy]; please check error and restart",
         "Registration failed [busy]; please check error and restart", true},
        {"1003,failed", AGENTMSG_DATA,
         "Invalid registration reply [,failed]; please check error and restart",
         "Invalid registration reply [,failed]; please check error and restart", true},
        {"1003", AGENTMSG_DATA, "Invalid registration reply []; please check error and restart",
         "Invalid registration reply []; please check error and restart", true},
        {"**SYSMSG**ERROR-socket connection is closed/broken", AGENTMSG_SYSMSG,
         "-socket connection is closed/broken", "-socket connection is closed/broken]", true},
        {"**SYSMSG**ERRORwithout hyphen", AGENTMSG_SYSMSG, "without hyphen", "without hyphen]",
         true},
        {"**SYSMSG**WARNING-socket read error [x]", AGENTMSG_SYSMSG,
         "WARNING-socket read error [x]", nullptr, false},
        {"1003,ok", AGENTMSG_SYSMSG, "Registration to server succeeded", nullptr, false},
        {"9999,hello", AGENTMSG_DATA, "WARNING: unexpected msg - 9999,hello", nullptr, false},
        {"**SYSMSG**ERROR-x", AGENTMSG_DATA, "WARNING: unexpected msg - **SYSMSG**ERROR-x", nullptr,
         false},
        {"1005,anything", AGENTMSG_DATA, nullptr, nullptr, false},
        {"1003,ok", 1004, nullptr, nullptr, false},
        {"**SYSMSG**ERROR-x", 1004, nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        LinkRig rig;
        LoopbackListener server;
        SocketHandle peer = rig.startAgainst(server);
        // Without a stored socket, the closed checks below would prove nothing.
        ASSERT_TRUE(rig.link.readerArgs().socket != nullptr) << c.text;
        // The hand-over returns 0 in every case, whether it closes the link or not.
        EXPECT_EQ(rig.dispatch(c.text, c.kind), 0) << c.text;
        std::vector<std::string> statuses, boxes;
        if (c.status != nullptr) statuses.push_back(c.status);
        if (c.box != nullptr) {
            // The fatal prefix is expected only for a SYSMSG-kind hand-over that carries the
            // marker; a refused registration's box has no prefix.
            boxes.push_back(c.kind == AGENTMSG_SYSMSG && std::strncmp(c.text, "**SYSMSG**", 10) == 0
                                ? fatal + c.box
                                : std::string(c.box));
        }
        EXPECT_EQ(rig.messages.statusHistory, statuses) << c.text;
        EXPECT_EQ(rig.messages.messageBoxes, boxes) << c.text;
        EXPECT_EQ(rig.connectionClosed(), c.closes) << c.text;
        // Only a fatal SYSMSG report stops the refresh timer. A refused registration closes the
        // connection but leaves the timer at 2000 ms, the "2" that startAgainst typed into the
        // refresh box.
        bool fatalReport = c.kind == AGENTMSG_SYSMSG && c.box != nullptr;
        EXPECT_EQ(rig.window.timerStops, fatalReport ? 1 : 0) << c.text;
        EXPECT_EQ(rig.window.timerMilliseconds, fatalReport ? 0 : 2000) << c.text;
        // Each case closes its peer end so the next case starts clean.
        closePeerSocket(peer);
    }
}

TEST(MessageDispatch, NoBlockOrNoConnectionIsHarmless) {
    LinkRig rig;
    // A null block is accepted and returns 0.
    EXPECT_EQ(rig.link.OnAgentMsg(nullptr, AGENTMSG_DATA), 0);
    // With no connection, a fatal report still opens its box and stops the timer.
    EXPECT_EQ(rig.dispatch("**SYSMSG**ERROR-socket connection is closed/broken", AGENTMSG_SYSMSG),
              0);
    EXPECT_EQ(rig.messages.messageBoxes.size(), 1u);
    EXPECT_EQ(rig.window.timerStops, 1);
    rig.link.closeForExit();  // no socket stored: nothing to close
}

TEST(MessageDispatch, AgentMessagesReachTheTableAndTheGrid) {
    TempWorkDir dir;
    LinkRig rig;
    // Debug level 1 writes a log file in the temporary directory, which is read back below.
    rig.settings.debug = 1;
    rig.dispatch(("1008," + BoardRig::body("a1", "READY")).c_str(), AGENTMSG_DATA);
    // After 1008 the body may follow a semicolon as well as a comma.
    rig.dispatch(("1008;" + BoardRig::body("b2", "ACD")).c_str(), AGENTMSG_DATA);
    // "1008,bad" is rejected and "1005" is ignored, so the table keeps two agents, and the grid's
    // three rows put the agents in rows 1 and 2.
    rig.dispatch("1008,bad", AGENTMSG_DATA);
    rig.dispatch("1005", AGENTMSG_DATA);
    ASSERT_EQ(rig.table.count(), 2);
    EXPECT_EQ(rig.placement.rowcount(), 3);
    EXPECT_EQ(rig.grid.text(1, 0), "a1");
    EXPECT_EQ(rig.grid.text(2, 0), "b2");

    char name[32];
    // The log file's name comes from the fake clock's local time.
    DebugLog::fileName(rig.clock.local, name);
    const std::string logged = dir.read(name);
    EXPECT_NE(logged.find("1008,a1,Name a1,READY"), std::string::npos);
    EXPECT_NE(logged.find("DEBUG: aTbl[0], agentid=(a1), mode=(READY), dnstate=(IDLE)"),
              std::string::npos);
    EXPECT_NE(logged.find("DEBUG: aTbl[1], agentid=(b2), mode=(ACD), dnstate=(IDLE)"),
              std::string::npos);
    // The rejected and the ignored messages are still logged as received lines.
    EXPECT_NE(logged.find(withLineEnds(" 1008,bad\n")), std::string::npos);
    EXPECT_EQ(logged.find("DEBUG: aTbl[2]"), std::string::npos);  // the rejected one
    EXPECT_NE(logged.find(withLineEnds(" 1005\n")), std::string::npos);
}

TEST(MessageDispatch, ShortAgentMessageIsRejectedWithoutReadingPastIt) {
    // Each of these texts is too short to hold an agent body, so none reaches the table and the
    // status line's detail stays empty.
    for (const char* text : {"1008", "1008,", "10081"}) {
        LinkRig rig;
        rig.dispatch(text, AGENTMSG_DATA);
        EXPECT_EQ(rig.table.count(), 0) << text;
        EXPECT_EQ(rig.messages.statusLine, "Invalid agentmsg format: ") << text;
    }
}

namespace {

// A message box whose own event loop handles every hand-over still queued, as a modal box
// does: each may open the next box inside it.
class NestingMessageSink final : public MessageSink {
  public:
    std::function<bool()> handleNext;  // false when nothing is queued any more
    std::vector<std::string> boxes;
    std::vector<std::string> statuses;
    // depth counts the boxes open right now, and deepest is the most that were ever open at once.
    int depth = 0;
    int deepest = 0;

    void setStatusLine(const char* text) override { statuses.push_back(text); }
    void showMessage(const char* text) override {
        boxes.push_back(text);
        deepest = std::max(deepest, ++depth);
        // Each open box handles the queued hand-overs itself, so every box the link opens here
        // sits inside the one before it.
        while (handleNext && handleNext()) {
        }
        --depth;
    }
    // Every yes/no question is answered yes.
    bool askYesNo(const char*) override { return true; }
};

}  // namespace

// Fifty identical replies would nest fifty boxes. Only kLimit may open, and each further reply
// gets just a status line and one debug log line.
TEST(MessageDispatch, BoxesOpenedInsideEachOtherAreBoundedAndTheRestIsLogged) {
    const struct {
        const char* text;
        int32_t kind;
        std::string box;
        std::string logged;  // one line of the debug log for each reply that got no box
    } cases[] = {
        {"1003,failed,busy", AGENTMSG_DATA,
         "Registration failed [busy]; please check error and restart",
         "Registration failed [busy]; please check error and restart\n"},
        {"1003,no", AGENTMSG_DATA,
         "Invalid registration reply [,no]; please check error and restart",
         "Invalid registration reply [,no]; please check error and restart\n"},
        {"**SYSMSG**ERROR-socket connection is closed/broken", AGENTMSG_SYSMSG,
         "Fatal error, connection closed; reset required\n[-socket connection is closed/broken]",
         "Fatal error, connection closed; reset required [-socket connection is closed/broken]\n"},
    };
    constexpr int kReplies = 50;
    for (const auto& c : cases) {
        TempWorkDir dir;
        LinkRig rig;
        rig.settings.debug = 1;
        NestingMessageSink sink;
        // This ServerLink uses the nesting sink; rig.link is left unused.
        ServerLink link{rig.settings, rig.window, sink, rig.table, rig.placement, rig.log};
        LoopbackListener server;
        rig.typeInto("127.0.0.1", std::to_string(server.port()), "2");
        link.OnStart();
        SocketHandle peer = server.acceptPeer();
        int handled = 0;
        bool closedWhenFirstUnboxed = false;
        // Hands one more copy of the reply over per call, until 50 are handled. Returning false
        // ends each box's loop, so all boxes then close.
        auto dispatchNext = [&] {
            if (handled == kReplies) return false;
            ++handled;
            char* block = new char[std::strlen(c.text) + 1];
            std::strcpy(block, c.text);
            link.OnAgentMsg(block, c.kind);
            // The first reply past the limit is the first to get no box. The socket must already
            // be closed at that point, while the limit's boxes are still open.
            if (handled == NestedMessageBoxes::kLimit + 1)
                closedWhenFirstUnboxed = link.readerArgs().socket->isClosed();
            return true;
        };
        sink.handleNext = dispatchNext;
        // This call opens the outermost box, and every other hand-over happens inside a box.
        dispatchNext();
        EXPECT_EQ(handled, kReplies) << c.text;
        EXPECT_EQ(sink.deepest, NestedMessageBoxes::kLimit) << c.text;
        EXPECT_GE(NestedMessageBoxes::kLimit, 6);  // a server close brings six fatal reports
        EXPECT_EQ(sink.boxes, std::vector<std::string>(NestedMessageBoxes::kLimit, c.box))
            << c.text;
        // Every reply sets the status line, whether it got a box or not.
        EXPECT_EQ(sink.statuses.size(), static_cast<std::size_t>(kReplies)) << c.text;
        EXPECT_TRUE(closedWhenFirstUnboxed) << c.text;  // not only once the boxes are closed

        char name[32];
        DebugLog::fileName(rig.clock.local, name);
        const std::string logged = dir.read(name);
        std::size_t lines = 0;
        // In the log, the fatal report's two lines appear joined by a space on a single line.
        const std::string line = withLineEnds(" " + std::string(c.logged));
        for (std::size_t at = logged.find(line); at != std::string::npos;
             at = logged.find(line, at + 1)) {
            ++lines;
        }
        // With 50 replies and a limit of L, exactly 50 − L lines are logged.
        EXPECT_EQ(lines, static_cast<std::size_t>(kReplies - NestedMessageBoxes::kLimit)) << c.text;
        closePeerSocket(peer);
    }
}
