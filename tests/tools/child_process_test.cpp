// SPDX-License-Identifier: MIT
// The test-support child process, with the simulator as the child: the one program the tests
// have on every system.
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "loopback_client.h"

namespace {

// The limit for each read of a line and each wait for an exit.
constexpr std::chrono::seconds kProcessWait{10};

// A simulator listening on a port of its own; the port, or 0.
int startListening(ChildProcess& simulator) {
    // The port is read from the digits after the last colon of the first output line: a line
    // ending in ":49152" gives 49152; no line gives 0.
    if (!simulator.start(TAVREL_SIM_PATH, {"--port", "0"})) return 0;
    std::string line = simulator.readLine(kProcessWait).value_or("");
    std::size_t colon = line.rfind(':');
    return colon == std::string::npos ? 0 : std::stoi(line.substr(colon + 1));
}

}  // namespace

TEST(ChildProcess, GivesTheOutputLineByLineWithoutLineEndsUntilItEnds) {
    ChildProcess child;
    ASSERT_TRUE(child.start(TAVREL_SIM_PATH, {"--help"}));
    EXPECT_NE(child.id(), 0u);
    EXPECT_EQ(child.readLine(kProcessWait),
              "tavrel-sim: a stand-in for the Tavrel statistics server, for demos and tests.");
    // The help text has an empty line after its first line.
    EXPECT_EQ(child.readLine(kProcessWait), "");
    int lines = 2;
    // readLine gives no line once the output has ended, which ends the loop; each line must come
    // without its CR or LF.
    while (std::optional<std::string> line = child.readLine(kProcessWait)) {
        EXPECT_EQ(line->find_first_of("\r\n"), std::string::npos) << *line;
        ++lines;
    }
    EXPECT_GT(lines, 10);
    EXPECT_EQ(child.waitForExit(kProcessWait), 0);
    EXPECT_FALSE(child.running());
    EXPECT_EQ(child.waitForExit(kProcessWait), 0) << "the code stays once the end is seen";
}

TEST(ChildProcess, AProgramThatIsNotThereDoesNotStart) {
    ChildProcess child;
    // Starting fails, so nothing runs and there is no output to read.
    EXPECT_FALSE(child.start(std::string(TAVREL_SIM_PATH) + "-missing", {}));
    EXPECT_FALSE(child.running());
    EXPECT_EQ(child.readLine(std::chrono::milliseconds(0)), std::nullopt);
}

TEST(ChildProcess, ReadingASilentChildTimesOutAndKillEndsIt) {
    ChildProcess simulator;
    ASSERT_GT(startListening(simulator), 0);
    EXPECT_EQ(simulator.readLine(std::chrono::milliseconds(100)), std::nullopt);
    // With the child silent and running, both short waits time out.
    EXPECT_EQ(simulator.waitForExit(std::chrono::milliseconds(100)), std::nullopt);
    EXPECT_TRUE(simulator.running());
    simulator.kill();
    EXPECT_FALSE(simulator.running());
    EXPECT_NE(simulator.waitForExit(kProcessWait), std::nullopt);
}

// The simulator ends with 0 when asked to stop, and 1 or a signal's code when killed.
TEST(ChildProcess, AStopRequestEndsOneChildAfterAnother) {
    // A second round checks that a child started after another has been stopped can still be
    // stopped.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ChildProcess simulator;
        ASSERT_GT(startListening(simulator), 0);
        ASSERT_TRUE(simulator.requestStop());
        EXPECT_EQ(simulator.waitForExit(kProcessWait), 0);
    }
}

TEST(ChildProcess, TheDestructorEndsAChildThatStillRuns) {
    int port = 0;
    {
        ChildProcess simulator;
        port = startListening(simulator);
        ASSERT_GT(port, 0);
        // A connection that succeeds here shows that the later failure comes from the child being
        // gone.
        ASSERT_TRUE(LoopbackClient(static_cast<uint16_t>(port)).connected());
    }
    // The destructor has killed the child, so nothing listens on its port any more.
    EXPECT_FALSE(LoopbackClient(static_cast<uint16_t>(port)).connected());
}
