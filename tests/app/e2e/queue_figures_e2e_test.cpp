// SPDX-License-Identifier: MIT
// The queue panel's figures against the simulator: what a count of the final-state file
// (the last message the simulator sent each agent) gives, queue by queue.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "app/dialog_template.h"
#include "app/queue_panel.h"
#include "app/queue_view_options.h"
#include "simulated_board_test.h"

namespace {

// One queue's five figures, in the order countsText prints them. A loggedIn agent whose mode
// matches none of the four other tests counts in loggedIn alone, so loggedIn can exceed their sum.
struct Counts {
    int loggedIn = 0;
    int ready = 0;
    int onCall = 0;
    int afterCall = 0;
    int notReady = 0;
};

// Both sides of the test are turned into these strings, such as "Q1 5/2/1/0/2", so that a mismatch
// prints readably.
std::string countsText(const std::string& queue, const Counts& counts) {
    return queue + " " + std::to_string(counts.loggedIn) + "/" + std::to_string(counts.ready) +
           "/" + std::to_string(counts.onCall) + "/" + std::to_string(counts.afterCall) + "/" +
           std::to_string(counts.notReady);
}

// Worked out from the message bodies alone: fields are comma-separated, the queues (the
// last field, up to white space) '|'-separated.
std::vector<std::string> expectedFigures(const std::string& finalState) {
    // std::map keeps the queues sorted by name, so the expected list comes out in name order, and
    // the panel must list its queues in that same order.
    std::map<std::string, Counts> queues;
    std::istringstream lines(finalState);
    // Each line of the final-state file is one agent's last message body.
    for (std::string body; std::getline(lines, body);) {
        std::vector<std::string> fields;
        std::istringstream parts(body);
        for (std::string field; std::getline(parts, field, ',');) fields.push_back(field);
        // The mode is the fourth field; a line with fewer than four fields makes at() throw, which
        // fails the test.
        const std::string& mode = fields.at(3);
        // Trailing white space, including the '\r' of a CRLF line, is cut off the last field
        // before it is split: "A|B \r" gives "A|B".
        std::string queueField = fields.back().substr(0, fields.back().find_first_of(" \t\r"));
        std::istringstream names(queueField);
        for (std::string name; std::getline(names, name, '|');) {
            // Empty names, from "A||B" or a trailing '|', are not queues.
            if (name.empty()) continue;
            // The entry is made before the LOGGEDOUT test, so a queue whose agents are all logged
            // out still appears, as 0/0/0/0/0.
            Counts& counts = queues[name];
            if (mode == "LOGGEDOUT") continue;
            ++counts.loggedIn;
            if (mode == "READY") ++counts.ready;
            if (mode == "ACD" || mode == "INBOUND-NR" || mode == "OUTBOUND-NR") ++counts.onCall;
            if (mode == "ACWIB" || mode == "ACWOB") ++counts.afterCall;
            // rfind(..., 0) == 0 is a prefix test. "AUX3" counts as not ready, but a bare "AUX"
            // does not.
            if (mode == "NOTREADY" || (mode.rfind("AUX", 0) == 0 && mode.size() > 3))
                ++counts.notReady;
        }
    }
    std::vector<std::string> texts;
    for (const auto& [name, counts] : queues) texts.push_back(countsText(name, counts));
    return texts;
}

// The panel's queues are taken in the panel's own order, with no sorting.
std::vector<std::string> panelFigures(const QueueFigures& figures) {
    std::vector<std::string> texts;
    for (int at = 0; at < figures.queueCount(); ++at) {
        const QueueFigures::Queue& queue = figures.queue(at);
        texts.push_back(countsText(queue.name.c_str(), {queue.loggedIn, queue.ready, queue.onCall,
                                                        queue.afterCall, queue.notReady}));
    }
    return texts;
}

using QueueFiguresAgainstTheSimulator = SimulatedBoardTest;

TEST_F(QueueFiguresAgainstTheSimulator, PanelCountsEqualACountOfTheFinalState) {
    constexpr int kAgents = 120;
    constexpr int kMessages = 1500;
    // kMessages go at full rate to kAgents agents, and the simulator then stays idle with the
    // connection open.
    ASSERT_NO_FATAL_FAILURE(
        startSimulator({"--agents", std::to_string(kAgents), "--count", std::to_string(kMessages),
                        "--rate", "max", "--at-end", "idle"}));
    ASSERT_NO_FATAL_FAILURE(startBoard());
    window->core().queueView().panelAction()->trigger();
    // The wait is for one more body than kMessages. A turned-down registration on its own counts
    // as one body taken.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch->serverBodiesTaken() == kMessages + 1; },
                                kTrafficLimitMs))
        << watch->serverBodiesTaken() << " bodies taken";

    // Exit is answered Yes, and the final-state file is then awaited until it holds a row for
    // every agent.
    modals.answerWith(QMessageBox::Yes);
    findControl<QPushButton>(*window, kIdExit)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finalStateRows().size() == kAgents; }, 10000));
    window->core().refresh();  // the tick that counts the panel
    const std::vector<std::string> expected = expectedFigures(workDir.read("final-state.txt"));
    // With a single queue the comparison would prove little, so more than one is required.
    EXPECT_GT(expected.size(), 1u) << "agents in several queues";
    EXPECT_EQ(panelFigures(window->core().queueView().figures()), expected);
}

}  // namespace
