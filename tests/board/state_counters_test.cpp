// SPDX-License-Identifier: MIT
#include "board/state_counters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_rig.h"

namespace {

// Each test gets a fresh rig, and the counters read the rig's grid, table, placement, renderer and
// settings.
class StateCountersTest : public testing::Test {
  protected:
    BoardRig rig;
    // Declared after rig, so rig's members already exist when the counters are built, since
    // members are initialised in declaration order.
    StateCounters counters{rig.grid, rig.table, rig.placement, rig.renderer, rig.settings};

    // Sets the rig's fake clock before the message arrives, so the agent's change of mode is
    // received at `now`.
    void receiveAt(int64_t now, const std::string& id, const std::string& mode) {
        rig.clock.now = now;
        rig.receive(BoardRig::body(id, mode));
    }

    // "title count longest" for each chip, in order.
    std::vector<std::string> chips() const {
        std::vector<std::string> result;
        for (int at = 0; at < counters.chipCount(); ++at) {
            const StateCounters::Chip& chip = counters.chip(at);
            result.push_back(std::string(chip.title.c_str())
                                 .append(" ")
                                 .append(std::to_string(chip.count))
                                 .append(" ")
                                 .append(std::to_string(chip.longestSeconds)));
        }
        return result;
    }
};

// Chips come in the state numbers' order whatever the agents do, so none jumps.
TEST_F(StateCountersTest, CountsTheShownRowsPerModeInStateOrderWithTheLongestTime) {
    // A4's LOGGEDOUT row is hidden, so it is left out of the shown agents and the chips but still
    // counted in all agents and logged-out agents.
    rig.settings.hideLoggedOut = 1;
    receiveAt(1000, "A1", "ACD");
    receiveAt(1000, "A2", "READY");
    receiveAt(1100, "A3", "ACD");
    receiveAt(1100, "A4", "LOGGEDOUT");
    receiveAt(1200, "A5", "AUX7");
    // A2 leaves READY for ACD, so no READY chip remains and ACD holds A1, A3 and A2.
    receiveAt(1300, "A2", "ACD");
    rig.clock.now = 1400;
    // With the clock at 1400, the longest ACD time is A1's, from 1000: 1400 - 1000 = 400, and AUX7
    // is A5's 1400 - 1200 = 200.
    rig.placement.refreshAgentRows();

    counters.recount();
    // AUX7 comes before ACD although ACD arrived first, because chips follow state order rather
    // than arrival.
    EXPECT_EQ(chips(), (std::vector<std::string>{"AUX7 1 200", "ACD 3 400"}));
    EXPECT_EQ(counters.shownAgents(), 4);
    EXPECT_EQ(counters.allAgents(), 5);
    EXPECT_EQ(counters.loggedOutAgents(), 1);
    EXPECT_FALSE(counters.coloured());

    rig.settings.hideLoggedOut = 0;
    // A4 is now READY and shown, so the logged-out count drops to 0 and READY appears with 1400 -
    // 1400 = 0 seconds.
    receiveAt(1400, "A4", "READY");
    receiveAt(1400, "A6", "ZEBRA");
    receiveAt(1400, "A7", "ALPHA");
    counters.recount();
    // Titles with no state number follow the known ones, ALPHA before ZEBRA although ZEBRA arrived
    // first.
    EXPECT_EQ(chips(), (std::vector<std::string>{"READY 1 0", "AUX7 1 200", "ACD 3 400",
                                                 "ALPHA 1 0", "ZEBRA 1 0"}));
    EXPECT_EQ(counters.loggedOutAgents(), 0);
}

TEST_F(StateCountersTest, ChipsTakeTheModeColoursAndOddTitlesBeyondTheLastChipShareIt) {
    rig.settings.colors = 1;
    // The colours go in the slot one past kModeAcd; chip 0, the ACD chip, reads them back below.
    rig.tables.agentColours.slot[kModeAcd + 1] = {0x0000FF, 0x00FF00};
    receiveAt(1000, "A0", "ACD");
    // Together with A0's ACD this makes kMaxChips + 3 distinct titles for kMaxChips chips.
    for (int number = 1; number <= StateCounters::kMaxChips + 2; ++number)
        receiveAt(1000, BoardRig::numberedId(number), "MODE" + std::to_string(number));

    counters.recount();
    ASSERT_EQ(counters.chipCount(), StateCounters::kMaxChips);
    EXPECT_TRUE(counters.coloured());
    EXPECT_EQ(counters.chip(0).colours.fore, 0x0000FFu);
    EXPECT_EQ(counters.chip(0).colours.back, 0x00FF00u);
    const StateCounters::Chip& last = counters.chip(StateCounters::kMaxChips - 1);
    EXPECT_STREQ(last.title.c_str(), StateCounters::kMoreTitle);
    // kMaxChips - 1 chips hold a title each, so the last one takes the remaining (kMaxChips + 3) -
    // (kMaxChips - 1) = 4 titles.
    EXPECT_EQ(last.count, 4);  // MODE23 .. MODE26
    // Every agent is still counted as shown, including the ones folded into the last chip.
    EXPECT_EQ(counters.shownAgents(), StateCounters::kMaxChips + 3);
}

TEST_F(StateCountersTest, AnEmptyBoardHasNoChips) {
    counters.recount();
    EXPECT_EQ(counters.chipCount(), 0);
    EXPECT_EQ(counters.shownAgents(), 0);
    EXPECT_EQ(counters.allAgents(), 0);
}

}  // namespace
