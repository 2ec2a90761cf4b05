// SPDX-License-Identifier: MIT
#include "board/queue_figures.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "board/queue_names.h"
#include "board_rig.h"

namespace {

// at is the clock value at arrival, so the agent's mode time starts there and is measured at kNow.
struct Arrival {
    int64_t at;
    std::string id;
    std::string mode;
    std::string queues;
};

struct FiguresCase {
    const char* what;
    int hideLoggedOut;
    std::vector<Arrival> arrivals;
    // "queue in/ready/call/acw/notready ready:<agent>@<s> acd:<agent>@<s>", by queue name.
    std::vector<std::string> expected;
};

// Gives "-" when no agent holds the longest; otherwise the stored agent text, which here is the
// name that body() writes, "Name " plus the id, and the seconds.
std::string longestText(const QueueFigures::Longest& longest) {
    if (!longest.any()) return "-";
    return std::string(longest.agent.c_str()) + "@" + std::to_string(longest.seconds);
}

// Joins the five counts as in/ready/call/acw/notready, then the two longest entries.
std::string rowText(const QueueFigures::Queue& queue) {
    return std::string(queue.name.c_str()) + " " + std::to_string(queue.loggedIn) + "/" +
           std::to_string(queue.ready) + "/" + std::to_string(queue.onCall) + "/" +
           std::to_string(queue.afterCall) + "/" + std::to_string(queue.notReady) +
           " ready:" + longestText(queue.longestReady) + " acd:" + longestText(queue.longestAcd);
}

// Every duration is measured here, so an arrival at 1000 gives 1000 s.
constexpr int64_t kNow = 2000;

// Of the 11 agents in the mode case, LOGGEDOUT is not logged in (10); ACD and both -NR modes are
// on call (3); ACWIB and ACWOB are after call (2); NOTREADY and the two AUX modes are not ready
// (3); ODDMODE counts only as logged in. In the tie case A2 and A3 both have 900 s and A2 wins; A4
// beats A5 the same way. With hideLoggedOut, Night is not listed at all.
const FiguresCase kFiguresCases[] = {
    {"an agent counts in each of its queues",
     0,
     {{1000, "A1", "READY", "Sales|Support"}, {1500, "A2", "ACD", "Support"}},
     {"Sales 1/1/0/0/0 ready:Name A1@1000 acd:-",
      "Support 2/1/1/0/0 ready:Name A1@1000 acd:Name A2@500"}},
    {"every mode falls in its column",
     0,
     {{1000, "A1", "READY", "Q"},
      {1000, "A2", "ACD", "Q"},
      {1000, "A3", "INBOUND-NR", "Q"},
      {1000, "A4", "OUTBOUND-NR", "Q"},
      {1000, "A5", "ACWIB", "Q"},
      {1000, "A6", "ACWOB", "Q"},
      {1000, "A7", "NOTREADY", "Q"},
      {1000, "A8", "AUX6", "Q"},
      {1000, "A9", "AUX11", "Q"},
      {1000, "A10", "ODDMODE", "Q"},
      {1000, "A11", "LOGGEDOUT", "Q"}},
     {"Q 10/1/3/2/3 ready:Name A1@1000 acd:Name A2@1000"}},
    {"a logged-out agent's queue is listed while shown, but it is not logged in",
     0,
     {{1000, "A1", "LOGGEDOUT", "Night"}, {1000, "A2", "READY", "Day"}},
     {"Day 1/1/0/0/0 ready:Name A2@1000 acd:-", "Night 0/0/0/0/0 ready:- acd:-"}},
    {"hidden logged-out agents are not counted",
     1,
     {{1000, "A1", "LOGGEDOUT", "Night|Day"}, {1000, "A2", "READY", "Day"}},
     {"Day 1/1/0/0/0 ready:Name A2@1000 acd:-"}},
    {"the longest wins and a tie goes to the agent met first",
     0,
     {{1200, "A1", "READY", "Q"},
      {1100, "A2", "READY", "Q"},
      {1100, "A3", "READY", "Q"},
      {1300, "A4", "ACD", "Q"},
      {1300, "A5", "ACD", "Q"}},
     {"Q 5/3/2/0/0 ready:Name A2@900 acd:Name A4@700"}},
    {"empty names are no queue (the server sends no empty field)",
     0,
     {{1000, "A1", "READY", "|"}, {1000, "A2", "ACD", "|Sales||"}},
     {"Sales 1/0/1/0/0 ready:- acd:Name A2@1000"}},
};

void PrintTo(const FiguresCase& c, std::ostream* out) {
    *out << c.what;
}

class QueueFiguresTest : public testing::TestWithParam<FiguresCase> {};

TEST_P(QueueFiguresTest, CountsTheShownAgentsPerQueue) {
    const FiguresCase& c = GetParam();
    BoardRig rig;
    QueueFigures figures{rig.table, rig.renderer};
    rig.settings.hideLoggedOut = c.hideLoggedOut;
    for (const Arrival& arrival : c.arrivals) {
        rig.clock.now = arrival.at;
        // A negative index means the table refused the message and no row was placed, which would
        // invalidate the expectations.
        ASSERT_GE(rig.receive(BoardRig::body(arrival.id, arrival.mode, "IDLE", arrival.queues)), 0);
    }
    rig.clock.now = kNow;
    // The figures count the shown agents, so rows and hidden flags are settled by this refresh
    // before the recount.
    rig.placement.refreshAgentRows();
    figures.recount();
    std::vector<std::string> rows;
    // The expected rows run in name order: in the logged-out case Night arrives first, yet Day is
    // listed first.
    for (int at = 0; at < figures.queueCount(); ++at) rows.push_back(rowText(figures.queue(at)));
    EXPECT_EQ(rows, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, QueueFiguresTest, testing::ValuesIn(kFiguresCases));

// The queue filter box hides rows, and the figures count what the grid shows.
TEST(QueueFiguresFilterTest, FollowsTheRowsTheQueueFilterBoxLeaves) {
    BoardRig rig;
    QueueFigures figures{rig.table, rig.renderer};
    rig.receive(BoardRig::body("A1", "READY", "IDLE", "Sales|Support"));
    rig.receive(BoardRig::body("A2", "READY", "IDLE", "Support"));
    // The box hides A2, whose queue field lacks "Sales", but A1 still counts in both of its
    // queues.
    rig.queueFilter.text = "Sales";
    rig.placement.refreshAgentRows();
    figures.recount();
    ASSERT_EQ(figures.queueCount(), 2);
    EXPECT_EQ(figures.find("Support")->ready, 1);
    EXPECT_EQ(figures.find("Sales")->ready, 1);
    // An unknown queue gives a null pointer, not an empty entry.
    EXPECT_EQ(figures.find("Nowhere"), nullptr);
}

TEST(QueueFiguresFilterTest, QueuesBeyondTheCapacityAreLeftOutAndSaidSo) {
    BoardRig rig;
    QueueFigures figures{rig.table, rig.renderer};
    std::string many;
    for (int number = 0; number <= QueueFigures::kMaxQueues; ++number)
        many.append("q").append(std::to_string(number)).append("|");
    // The field is cut at 255 characters, so how many names arrive depends on kMaxQueues; the
    // expectation below is therefore taken from the cut text rather than fixed.
    rig.receive(BoardRig::body("A1", "READY", "IDLE", many.substr(0, 255)));
    rig.placement.refreshAgentRows();
    figures.recount();
    EXPECT_LE(figures.queueCount(), QueueFigures::kMaxQueues);
    const int named = static_cast<int>(std::count(many.begin(), many.begin() + 255, '|'));
    EXPECT_EQ(figures.overflowed(), named >= QueueFigures::kMaxQueues);
}

TEST(QueueNamesTest, MatchesAWholeNameOnly) {
    EXPECT_TRUE(hasQueueNamed("Sales|Support", "Support"));
    EXPECT_FALSE(hasQueueNamed("Sales|Support", "Sup"));
    EXPECT_FALSE(hasQueueNamed("PreSales", "Sales"));
    // An empty name never matches, even in an empty field.
    EXPECT_FALSE(hasQueueNamed("", ""));
}

}  // namespace
