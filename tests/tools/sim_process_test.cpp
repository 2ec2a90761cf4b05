// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "loopback_client.h"
#include "support/child_process.h"
#include "support/temp_work_dir.h"

namespace {

// This wait bounds both the first printed line and the exit.
constexpr std::chrono::seconds kSimulatorExitWait{10};

}  // namespace

TEST(SimProcess, PrintsItsPortServesAndStopsCleanlyWhenAskedTo) {
    TempWorkDir dir;
    std::string finalState = (dir.path() / "final.txt").string();
    ChildProcess simulator;
    ASSERT_TRUE(simulator.start(TAVREL_SIM_PATH,
                                {"--port", "0", "--agents", "8", "--rate", "max", "--count", "40",
                                 "--at-end", "idle", "--final-state", finalState}));
    std::string line = simulator.readLine(kSimulatorExitWait).value_or("");
    ASSERT_EQ(line.rfind("listening 127.0.0.1:", 0), 0u) << line;
    int port = std::stoi(line.substr(line.find(':') + 1));
    ASSERT_GT(port, 0);

    LoopbackClient client(static_cast<uint16_t>(port));
    ASSERT_TRUE(client.sendRegistration());
    std::string body;
    ASSERT_TRUE(client.readFrame(body));
    EXPECT_EQ(body, "1003,ok");
    // Forty frames after the reply match --count 40.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(client.readFrame(body));

    ASSERT_TRUE(simulator.requestStop());
    EXPECT_EQ(simulator.waitForExit(kSimulatorExitWait), 0);
    EXPECT_TRUE(client.closesWithin(std::chrono::seconds(2)));
    std::string written = dir.read("final.txt");
    // One line per agent, matching --agents 8.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 8);
}

TEST(SimProcess, RefusesToListenBeyondLoopback) {
    TempWorkDir dir;
    ChildProcess simulator;
    ASSERT_TRUE(simulator.start(TAVREL_SIM_PATH, {"--host", "10.1.2.3", "--port", "0"},
                                ChildProcess::ErrorOutput::ToFile, dir.path() / "error.txt"));
    // With a host beyond loopback, nothing is printed on output, the exit code is 2 and the error
    // file names the host.
    EXPECT_EQ(simulator.readLine(kSimulatorExitWait), std::nullopt);
    EXPECT_EQ(simulator.waitForExit(kSimulatorExitWait), 2);
    EXPECT_NE(dir.read("error.txt").find("10.1.2.3"), std::string::npos);
}
