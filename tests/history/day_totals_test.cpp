// SPDX-License-Identifier: MIT
#include "history/day_totals.h"

#include <gtest/gtest.h>

#include <vector>

#include "board/agent_record.h"

namespace {

// Steps and expectations are written in seconds, and the entries hold milliseconds.
constexpr int64_t kSecond = 1000;

// One line of a day as the record holds it: an agent's mode, or an event of the link.
struct Step {
    int64_t second;
    const char* agent;  // null for a link event
    int32_t mode;
    // Read only for link steps; agent steps carry a filler value that entryOf ignores.
    LinkEventKind event;
};

Step agent(int64_t second, const char* id, int32_t mode) {
    return {second, id, mode, LinkEventKind::BoardStarted};
}
Step link(int64_t second, LinkEventKind event) {
    return {second, nullptr, 0, event};
}

// Converts a step to milliseconds. Only link steps set the kind and event, so agent steps keep the
// entry's default kind.
HistoryEntry entryOf(const Step& step) {
    HistoryEntry entry;
    entry.receivedMs = step.second * kSecond;
    if (step.agent == nullptr) {
        entry.kind = HistoryEntry::Kind::Link;
        entry.event = step.event;
    } else {
        entry.agentId.assign(step.agent);
        entry.modeCode = step.mode;
    }
    return entry;
}

// Figures in seconds; -1 none.
struct Expected {
    // afterCall is the inbound and outbound after-call modes added together.
    int64_t ready, acd, afterCall, loggedOut, loggedIn;
    int32_t calls;
    int64_t averageAcd, averageAfterCall, sinceLastCall;
};

struct Case {
    const char* what;
    int64_t shiftStartSecond;
    std::vector<Step> steps;
    int64_t nowSecond;
    Expected a;
};

// Negative milliseconds become -1 to match Expected's "none"; the rest are cut to whole seconds,
// so 1999 ms reads as 1.
int64_t secondsOf(int64_t ms) {
    return ms < 0 ? -1 : ms / kSecond;
}

void expectFigures(const AgentDayFigures& f, const Expected& e, const char* what) {
    // Puts the case's name on every failure below.
    SCOPED_TRACE(what);
    EXPECT_EQ(secondsOf(f.msInMode[kModeReady]), e.ready);
    EXPECT_EQ(secondsOf(f.msInMode[kModeAcd]), e.acd);
    EXPECT_EQ(secondsOf(f.msInMode[kModeAcwIb] + f.msInMode[kModeAcwOb]), e.afterCall);
    EXPECT_EQ(secondsOf(f.msInMode[kModeLoggedOut]), e.loggedOut);
    EXPECT_EQ(secondsOf(f.loggedInMs), e.loggedIn);
    EXPECT_EQ(f.calls, e.calls);
    EXPECT_EQ(secondsOf(f.averageAcdMs), e.averageAcd);
    EXPECT_EQ(secondsOf(f.averageAfterCallMs), e.averageAfterCall);
    EXPECT_EQ(secondsOf(f.sinceLastCallMs), e.sinceLastCall);
}

using L = LinkEventKind;

}  // namespace

TEST(DayTotals, CountsEachAgentsDayOnlyWhileTheLinkIsLive) {
    const std::vector<Case> cases = {
        {"two calls with after-call work",
         0,
         {link(0, L::Live), agent(0, "A", kModeReady), agent(60, "A", kModeAcd),
          agent(180, "A", kModeAcwIb), agent(240, "A", kModeReady), agent(300, "A", kModeAcd),
          agent(360, "A", kModeAcwOb), agent(460, "A", kModeReady)},
         500,
         {60 + 60 + 40, 120 + 60, 60 + 100, 0, 500, 2, 90, 80, 140}},
        {"a lost link is a gap, and the call goes on after it",
         0,
         {link(0, L::Live), agent(0, "A", kModeAcd), link(100, L::Lost), link(150, L::Reconnecting),
          link(160, L::Connected), link(200, L::Live)},
         300,
         {0, 200, 0, 0, 200, 1, 200, -1, -1}},
        {"the shift starts in the middle of a call",
         100,
         {link(0, L::Live), agent(0, "A", kModeReady), agent(50, "A", kModeAcd),
          agent(150, "A", kModeReady)},
         200,
         {50, 50, 0, 0, 100, 0, 50, -1, 50}},
        {"a board killed without a word counts to its last entry; the same call is not counted "
         "twice",
         0,
         {link(0, L::Live), agent(0, "A", kModeAcd), link(30, L::StillLive),
          agent(100, "A", kModeAcd), link(500, L::BoardStarted), link(505, L::Connected),
          link(510, L::Live), agent(520, "A", kModeAcd), agent(580, "A", kModeReady)},
         600,
         {20, 100 + 60, 0, 0, 180, 1, 160, -1, 20}},
        {"a board that ended says so: nothing counts until the next one is live",
         0,
         {link(0, L::Live), agent(0, "A", kModeReady), link(100, L::BoardEnded),
          link(400, L::BoardStarted), link(400, L::Connected), link(410, L::Live),
          agent(420, "A", kModeLoggedOut)},
         480,
         {100, 0, 0, 60, 100, 0, -1, -1, -1}},
        {"a StillLive mark after a start counts as live (the Live event lay before the read)",
         0,
         {agent(0, "A", kModeReady), link(30, L::StillLive), agent(90, "A", kModeNotReady)},
         100,
         {60, 0, 0, 0, 70, 0, -1, -1, -1}},
        {"a killed board's last entry ends its time; a call after the restart is a new one",
         0,
         {link(0, L::Live), agent(0, "A", kModeReady), link(50, L::BoardStarted), link(60, L::Live),
          agent(70, "A", kModeAcd)},
         100,
         {0, 30, 0, 0, 30, 1, 30, -1, -1}},
    };
    // Each case starts a fresh DayTotals, measured from its own shift start. In the first case,
    // Ready is 0-60, 240-300 and 460-500 (160 s), and ACD is 60-180 and 300-360 (180 s, average 90
    // over 2 calls). After-call work is 60 + 100 = 160 s, with an average of 80. The last call
    // ended at 360, which gives 500 - 360 = 140 since the last call.
    for (const Case& c : cases) {
        DayTotals totals(c.shiftStartSecond * kSecond);
        for (const Step& step : c.steps) totals.apply(entryOf(step));
        const std::vector<AgentDayFigures> figures = totals.figuresAt(c.nowSecond * kSecond);
        // Only agent A appears in every case, so exactly one row is expected.
        ASSERT_EQ(figures.size(), 1U) << c.what;
        EXPECT_STREQ(figures[0].agentId.c_str(), "A");
        expectFigures(figures[0], c.a, c.what);
    }
}

TEST(DayTotals, ANewShiftBeginsTheCountsAgainAndKeepsTheModes) {
    // The shift starts at 0. A is in ACD from 200, and B is Ready from 0.
    DayTotals totals(0);
    for (const Step& step : {link(0, L::Live), agent(0, "A", kModeAcd), agent(0, "B", kModeReady),
                             agent(100, "A", kModeReady), agent(200, "A", kModeAcd)}) {
        totals.apply(entryOf(step));
    }
    // After the reset only 250-400 counts: A's 150 s of ACD without the call itself, and B's 150 s
    // of Ready.
    totals.startShift(250 * kSecond);
    const std::vector<AgentDayFigures> figures = totals.figuresAt(400 * kSecond);
    // The rows come in the order the agents first appeared: A, then B.
    ASSERT_EQ(figures.size(), 2U);
    // A's call began before the new shift: its time counts, the call itself does not.
    expectFigures(figures[0], {0, 150, 0, 0, 150, 0, 150, -1, -1}, "A");
    expectFigures(figures[1], {150, 0, 0, 0, 150, 0, -1, -1, -1}, "B");
}

// The agent day's picture: a stretch per mode while live, a re-sent mode continues its
// stretch, and the gap while the link was lost lies between two stretches.
TEST(DayTotals, KeepsEachAgentsStretchesWithTheGapsBetween) {
    DayTotals totals(0);
    // The re-sent Ready at 30 continues the stretch from 0. The ACD begun at 60 resumes at 200
    // after the lost link. B's entry does not touch A's stretches.
    for (const Step& step :
         {link(0, L::Live), agent(0, "A", kModeReady), agent(30, "A", kModeReady),
          agent(60, "A", kModeAcd), link(100, L::Lost), link(200, L::Live),
          agent(250, "A", kModeReady), agent(260, "B", kModeReady)}) {
        totals.apply(entryOf(step));
    }
    struct Stretch {
        int64_t from, to;
        int32_t mode;
    };
    const Stretch expected[] = {
        {0, 60, kModeReady}, {60, 100, kModeAcd}, {200, 250, kModeAcd}, {250, 300, kModeReady}};
    const std::vector<DayPeriod> periods = totals.periodsAt("A", 300 * kSecond);
    ASSERT_EQ(periods.size(), std::size(expected));
    for (std::size_t i = 0; i < periods.size(); ++i) {
        EXPECT_EQ(periods[i].startMs, expected[i].from * kSecond) << i;
        EXPECT_EQ(periods[i].endMs, expected[i].to * kSecond) << i;
        EXPECT_EQ(periods[i].modeCode, expected[i].mode) << i;
    }
    EXPECT_TRUE(totals.periodsAt("nobody", 300 * kSecond).empty());
    // A second query returns as many stretches, because closing the open stretch at the asked time
    // is not stored.
    EXPECT_EQ(totals.periodsAt("A", 300 * kSecond).size(), periods.size());  // nothing kept
}
