// SPDX-License-Identifier: MIT
#include "board/agent_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "board_rig.h"
#include "support/line_ends.h"
#include "support/temp_work_dir.h"

namespace {

// BoardRig wires the table to its clock, title tables, message sink, settings and extension
// switches. The members here are only shortcuts into it.
class AgentTableTest : public testing::Test {
  protected:
    BoardRig rig;
    AgentTable& table = rig.table;
    FakeClock& clock = rig.clock;

    // The returned reference keeps pointing at the same slot across later applies. The first test
    // relies on this by holding one reference while the agent is updated.
    const AgentRecord& record(int32_t index) { return table.record(index); }
    // The title array is indexed from AuxTitleTable::kFirst, so number is the AUX number as
    // written in a mode text.
    void titleAux(int number, const char* title) {
        rig.tables.auxTitles.title[number - AuxTitleTable::kFirst].assign(title);
    }
};

// apply returns the slot index: 0 for the first new agent, 1 for the second, and the existing
// index when A1 comes again. An update overwrites every text field and both codes, and it adds
// nothing to the status history.
TEST_F(AgentTableTest, AddsNewAgentsInArrivalOrderAndUpdatesKnownOnes) {
    ASSERT_EQ(0, rig.apply("A1,Ann Lee,READY,2001,3,4,IDLE,Q1,Q2"));
    const AgentRecord& a = record(0);
    EXPECT_EQ(std::string("A1"), a.agentid.c_str());
    EXPECT_EQ(std::string("Ann Lee"), a.agentname.c_str());
    EXPECT_EQ(std::string("READY"), a.mode.c_str());
    EXPECT_EQ(std::string("2001"), a.extension.c_str());
    EXPECT_EQ(std::string("IDLE"), a.dnstate.c_str());
    EXPECT_EQ(std::string("Q1,Q2"), a.queues.c_str());
    EXPECT_EQ(kModeReady, a.modecode);
    EXPECT_EQ(kExtIdle, a.extstatecode);
    EXPECT_EQ(static_cast<uint32_t>(clock.now), a.modetime);
    EXPECT_EQ(0, a.loggedout);
    EXPECT_EQ(0, a.held);
    EXPECT_EQ(0u, a.heldtime);

    EXPECT_EQ(1, rig.apply(BoardRig::body("B2", "ACD")));
    EXPECT_EQ(0, rig.apply("A1,Ann Smith,ACD,2002,0,0,INUSE,Q3"));
    EXPECT_EQ(2, table.count());
    EXPECT_EQ(std::string("Ann Smith"), a.agentname.c_str());
    EXPECT_EQ(std::string("2002"), a.extension.c_str());
    EXPECT_EQ(std::string("INUSE"), a.dnstate.c_str());
    EXPECT_EQ(kExtInUse, a.extstatecode);
    EXPECT_EQ(std::string("Q3"), a.queues.c_str());
    EXPECT_EQ(kModeAcd, a.modecode);
    EXPECT_TRUE(rig.messages.statusHistory.empty());
}

// The lookup compares only the first 31 characters, the id capacity. The 31-x id is found from a
// longer query but not from its 30-character prefix. A stored id never matches a prefix or
// extension of itself, and an empty or null query finds nothing.
TEST_F(AgentTableTest, FindsAnAgentByTheFirst31CharactersOfItsId) {
    const std::string id31(31, 'x');
    for (const std::string& id : {std::string("A1"), id31, std::string("AGENT-0001"),
                                  std::string("AGENT-0002"), std::string("AGENT-00")}) {
        rig.apply(BoardRig::body(id, "READY"));
    }
    EXPECT_EQ(0, table.findAgent("A1"));
    EXPECT_EQ(-1, table.findAgent("A"));
    EXPECT_EQ(-1, table.findAgent("A12"));
    EXPECT_EQ(-1, table.findAgent(""));
    EXPECT_EQ(1, table.findAgent((id31 + "tail").c_str()));
    EXPECT_EQ(-1, table.findAgent(id31.substr(0, 30).c_str()));
    EXPECT_EQ(2, table.findAgent("AGENT-0001"));
    EXPECT_EQ(3, table.findAgent("AGENT-0002"));
    EXPECT_EQ(4, table.findAgent("AGENT-00"));
    EXPECT_EQ(-1, table.findAgent("AGENT-0003"));
    EXPECT_EQ(-1, table.findAgent(nullptr));
}

// Codes are positions in these lists: READY is 0 and LOGGEDOUT 13, unknown is 0 and HELD 8. The
// comparison is whole-text and case-sensitive, so padding, lower case or an extra zero give the
// fallback code.
TEST(AgentCodes, CompareWholeTextsExactly) {
    const char* modes[] = {"READY",      "NOTREADY", "ACWIB", "ACWOB",    "OUTBOUND-NR",
                           "INBOUND-NR", "AUX6",     "AUX7",  "AUX8",     "AUX9",
                           "AUX10",      "AUX11",    "ACD",   "LOGGEDOUT"};
    for (int32_t code = 0; code < 14; ++code) EXPECT_EQ(code, getModeCode(modes[code]));
    for (const char* other : {"ready", "READY ", " READY", "AUX06", "AUX12", "", "LOGGEDOUTX"}) {
        EXPECT_EQ(kModeOther, getModeCode(other)) << other;
    }
    const char* states[] = {"unknown", "UNAVAILABLE", "IDLE",    "INUSE", "BUSY",
                            "RINGING", "DIALING",     "ACDCALL", "HELD"};
    for (int32_t code = 0; code < 9; ++code) EXPECT_EQ(code, getExtStateCode(states[code]));
    for (const char* other : {"held", "HELD ", "Idle", "", "UNKNOWN"}) {
        EXPECT_EQ(kExtUnknown, getExtStateCode(other)) << other;
    }
    EXPECT_EQ(kModeOther, getModeCode(nullptr));
    EXPECT_EQ(kExtUnknown, getExtStateCode(nullptr));
}

// Each case is a new agent, so the code comes from the exact mode text. AUX06, AUX6b, "AUX 6" and
// "AUX+6" still display the AUX6 title but get kModeOther. Numbers outside 6 to 11, including
// 4294967302 (2^32+6), keep the raw text instead of wrapping onto a titled mode.
TEST_F(AgentTableTest, ShowsAuxiliaryModesByTheirTitles) {
    titleAux(6, "Training");
    titleAux(7, "Lunch");
    titleAux(11, "A title of 15ch");
    struct Case {
        const char* mode;
        const char* shown;
        int32_t code;
    };
    const Case cases[] = {
        {"AUX7", "Lunch", 7},
        {"AUX11", "A title of 15ch", 11},
        {"AUX06", "Training", kModeOther},
        {"AUX6b", "Training", kModeOther},
        {"AUX 6", "Training", kModeOther},
        {"AUX+6", "Training", kModeOther},
        {"AUX", "AUX", kModeOther},
        {"AUX1", "AUX1", kModeOther},
        {"AUX12", "AUX12", kModeOther},
        {"aux7", "aux7", kModeOther},
        {"AUX4294967302", "AUX4294967302", kModeOther},
        {"AUX99999999999", "AUX99999999999", kModeOther},
    };
    for (const Case& c : cases) {
        const int32_t index = rig.apply(BoardRig::body(c.mode, c.mode));
        ASSERT_GE(index, 0) << c.mode;
        EXPECT_EQ(std::string(c.shown), record(index).mode.c_str()) << c.mode;
        EXPECT_EQ(c.code, record(index).modecode) << c.mode;
    }
}

// Only a mode change restarts modetime. A change of extension state alone (IDLE to RINGING) keeps
// it, as does a repeated READY.
TEST_F(AgentTableTest, KeepsTheTimeOfTheLastModeChange) {
    titleAux(7, "Lunch");
    const int64_t start = clock.now;
    rig.apply(BoardRig::body("A1", "AUX7", "IDLE"));
    clock.now = start + 10;
    rig.apply(BoardRig::body("A1", "AUX7", "RINGING"));
    EXPECT_EQ(static_cast<uint32_t>(start), record(0).modetime);
    EXPECT_EQ(std::string("Lunch"), record(0).mode.c_str());
    EXPECT_EQ(7, record(0).modecode);

    clock.now = start + 20;
    rig.apply(BoardRig::body("A1", "READY"));
    EXPECT_EQ(static_cast<uint32_t>(start + 20), record(0).modetime);
    EXPECT_EQ(kModeReady, record(0).modecode);
    clock.now = start + 30;
    rig.apply(BoardRig::body("A1", "READY"));
    EXPECT_EQ(static_cast<uint32_t>(start + 20), record(0).modetime);
}

// -servertimes: an agent first seen has been in its mode as long as the message's second
// number says; later changes start at the board's own time, and without the switch, or with
// a number that is not a plausible count of seconds, nothing changes.
TEST_F(AgentTableTest, ServerTimesDateANewAgentsModeBackByTheSecondNumber) {
    // Ten and more agents share one clock reading, so every expected time is derived from this
    // single value.
    const uint32_t now = static_cast<uint32_t>(clock.now);
    rig.apply("A1,Ann,ACD,2001,3,125,ACDCALL,Q1");
    EXPECT_EQ(now, record(0).modetime) << "without the switch";

    rig.extensions.serverTimes = 1;
    rig.apply("A2,Bob,ACD,2002,3,125,ACDCALL,Q1");
    // A first-seen agent with the switch on and 125 as its second number is dated 125 seconds
    // back.
    EXPECT_EQ(now - 125, record(1).modetime);
    rig.apply("A2,Bob,READY,2002,3,900,IDLE,Q1");
    EXPECT_EQ(now, record(1).modetime) << "a known agent's change";
    // 604801 is one second over a week. A blank before the number is refused here even though the
    // message scan itself accepts it, so the time is parsed more strictly than the message.
    const struct {
        const char* body;
        const char* why;
    } ignored[] = {
        {"A3,Cy,ACD,2003,3,-5,ACDCALL,Q1", "negative"},
        {"A4,Di,ACD,2004,3,604801,ACDCALL,Q1", "over a week"},
        {"A5,Ed,ACD,2005,3,99999999999999999999,ACDCALL,Q1", "past any integer"},
        {"A6,Fa,ACD,2006,3, 7,ACDCALL,Q1", "a blank before it"},
    };
    for (const auto& body : ignored) {
        const int32_t index = rig.apply(body.body);
        ASSERT_GE(index, 0) << body.why;
        EXPECT_EQ(now, record(index).modetime) << body.why;
    }
}

TEST_F(AgentTableTest, ModesWithTheSameTitleAreTheSameMode) {
    // AUX6 and AUX06 share the title, so switching between them is no mode change.
    const int64_t start = clock.now;
    rig.apply(BoardRig::body("A1", "AUX6"));
    clock.now = start + 5;
    rig.apply(BoardRig::body("A1", "AUX06"));
    EXPECT_EQ(static_cast<uint32_t>(start), record(0).modetime);
    // The code stays 6 from the first message because AUX06 was judged no mode change. A new agent
    // sending AUX06 gets kModeOther instead.
    EXPECT_EQ(6, record(0).modecode);
}

TEST_F(AgentTableTest, AnUnsetModeTimeIsSetByTheNextMessage) {
    clock.now = int64_t{1} << 32;  // low 32 bits 0: the time reads as not set
    rig.apply(BoardRig::body("A1", "READY"));
    ASSERT_EQ(0u, record(0).modetime);
    // A stored time of 0 counts as unset, so even a repeated READY writes it. 2^32+7 truncates to
    // 7.
    clock.now += 7;
    rig.apply(BoardRig::body("A1", "READY"));
    EXPECT_EQ(7u, record(0).modetime);
}

// Logging out overrides what the message says: extension "none", state "unknown", and hold cleared
// even though the body reports HELD and 2001.
TEST_F(AgentTableTest, LoggedOutAgentsHaveNoExtension) {
    // A known agent that was on hold, and an agent seen first logged out.
    rig.apply(BoardRig::body("A1", "ACD", "HELD"));
    for (const char* id : {"A1", "N1"}) {
        const int32_t index = rig.apply(BoardRig::body(id, "LOGGEDOUT", "HELD", "Q1", "2001"));
        ASSERT_GE(index, 0);
        const AgentRecord& r = record(index);
        EXPECT_EQ(std::string("none"), r.extension.c_str()) << id;
        EXPECT_EQ(std::string("unknown"), r.dnstate.c_str()) << id;
        EXPECT_EQ(std::string("LOGGEDOUT"), r.mode.c_str()) << id;
        EXPECT_EQ(kExtUnknown, r.extstatecode) << id;
        EXPECT_EQ(kModeLoggedOut, r.modecode) << id;
        EXPECT_EQ(1, r.loggedout) << id;
        EXPECT_EQ(0, r.held) << id;
        EXPECT_EQ(0u, r.heldtime) << id;
    }
    // The next logged-in message restores the extension and state from its own body.
    rig.apply(BoardRig::body("A1", "READY", "IDLE", "Q1", "2005"));
    EXPECT_EQ(0, record(0).loggedout);
    EXPECT_EQ(std::string("2005"), record(0).extension.c_str());
    EXPECT_EQ(std::string("IDLE"), record(0).dnstate.c_str());
}

// Hold time starts at the first HELD, survives repeated HELD messages and resets to 0 once the
// agent leaves hold. A new hold starts again from the current clock.
TEST_F(AgentTableTest, TracksTheTimeOnHoldFromTheFirstHeld) {
    const int64_t start = clock.now;
    rig.apply(BoardRig::body("A1", "ACD", "HELD"));
    EXPECT_EQ(1, record(0).held);
    EXPECT_EQ(static_cast<uint32_t>(start), record(0).heldtime);
    EXPECT_EQ(kExtHeld, record(0).extstatecode);

    clock.now = start + 5;
    rig.apply(BoardRig::body("A1", "ACD", "HELD"));
    EXPECT_EQ(static_cast<uint32_t>(start), record(0).heldtime);

    clock.now = start + 9;
    rig.apply(BoardRig::body("A1", "ACD", "IDLE"));
    EXPECT_EQ(0, record(0).held);
    EXPECT_EQ(0u, record(0).heldtime);

    clock.now = start + 12;
    rig.apply(BoardRig::body("A1", "ACD", "HELD"));
    EXPECT_EQ(static_cast<uint32_t>(start + 12), record(0).heldtime);

    // The state is matched exactly, so these variants count as not held. The agent is put back on
    // hold after each one, so every variant is tested from a held state.
    for (const char* notHeld : {"held", "HELD "}) {
        rig.apply(BoardRig::body("A1", "ACD", notHeld));
        EXPECT_EQ(0, record(0).held) << notHeld;
        EXPECT_EQ(0u, record(0).heldtime) << notHeld;
        EXPECT_EQ(kExtUnknown, record(0).extstatecode) << notHeld;
        rig.apply(BoardRig::body("A1", "ACD", "HELD"));
    }
}

// Slots 0 to 399 fill in order, and the 401st agent is refused with a warning quoting its body. A
// full table still accepts updates to known agents. The history holds two entries, one for each
// refusal, since the update adds none.
TEST_F(AgentTableTest, HoldsFourHundredAgentsAndRefusesMore) {
    for (int i = 0; i < AgentTable::kCapacity; ++i) {
        ASSERT_EQ(i, rig.apply(BoardRig::body(BoardRig::numberedId(i), "READY")));
    }
    const std::string extra = BoardRig::body("A400", "READY");
    EXPECT_EQ(-1, rig.apply(extra));
    EXPECT_EQ("Warning: agent table(400) full; msg [" + extra + "] ignored",
              rig.messages.statusLine);
    EXPECT_EQ(AgentTable::kCapacity, table.count());
    EXPECT_EQ(-1, table.findAgent("A400"));

    rig.apply(BoardRig::body("A399", "ACD"));
    EXPECT_EQ(kModeAcd, record(399).modecode);
    EXPECT_EQ(-1, rig.apply(extra));
    EXPECT_EQ(2u, rig.messages.statusHistory.size());
}

// Although A1 is known, a body that fails to scan changes nothing. The record keeps the defaults
// from BoardRig::body: name "Name A1", state IDLE and queues Q1.
TEST_F(AgentTableTest, RejectsAnInvalidMessageWithoutTouchingTheTable) {
    rig.apply(BoardRig::body("A1", "READY"));
    const std::string bad = "A1,Other,ACD,2001,x,0,BUSY,Q9";
    EXPECT_EQ(-1, rig.apply(bad));
    EXPECT_EQ("Invalid agentmsg format: " + bad, rig.messages.statusLine);
    EXPECT_EQ(1, table.count());
    EXPECT_EQ(std::string("Name A1"), record(0).agentname.c_str());
    EXPECT_EQ(kModeReady, record(0).modecode);
    EXPECT_EQ(std::string("IDLE"), record(0).dnstate.c_str());
    EXPECT_EQ(std::string("Q1"), record(0).queues.c_str());

    // A null body is rejected the same way, leaving only the prefix with no text after it.
    EXPECT_EQ(-1, table.update_agentTbl(nullptr));
    EXPECT_EQ("Invalid agentmsg format: ", rig.messages.statusLine);
}

// The status line is cut to its first 511 characters: the 25-character prefix followed by the
// first 486 x's.
TEST_F(AgentTableTest, CutsStatusTextsAt511Characters) {
    const std::string longBody(2000, 'x');
    rig.apply(longBody);
    const std::string expected = ("Invalid agentmsg format: " + longBody).substr(0, 511);
    EXPECT_EQ(expected, rig.messages.statusLine);
}

// The debug log is written into the scratch directory under a name built from the clock's local
// time, so logText reads exactly the file this run produced.
class AgentTableDebugTest : public AgentTableTest {
  protected:
    TempWorkDir dir;

    std::string logText() {
        char name[32];
        DebugLog::fileName(clock.localNow(), name);
        return dir.read(name);
    }
};

// With debug off, not even an empty log file is created.
TEST_F(AgentTableDebugTest, WritesNothingToTheLogWithDebugOff) {
    rig.apply(BoardRig::body("A1", "READY"));
    rig.apply("bad");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Every scanned message is traced with its id, mode and state, logged-out agents included.
// withLineEnds adapts the expected newline to the platform's line ending.
TEST_F(AgentTableDebugTest, TracesMessagesAsReceivedAndRejectionsWithDebugOn) {
    rig.settings.debug = 1;
    rig.apply(BoardRig::body("A1", "LOGGEDOUT", "BUSY"));
    rig.apply("bad");
    const std::string log = logText();
    EXPECT_NE(
        std::string::npos,
        log.find(withLineEnds("update_agentTbl: agentid (A1), mode(LOGGEDOUT), dnstate(BUSY)\n")));
    EXPECT_NE(std::string::npos, log.find(withLineEnds("Invalid agentmsg format: bad\n")));
}

// The table is filled, with one refusal, while debug is off. With debug on, the next refusal still
// sets a status line starting with the warning, but no warning text reaches the log.
TEST_F(AgentTableDebugTest, KeepsTheFullTableWarningOutOfTheLog) {
    for (int i = 0; i <= AgentTable::kCapacity; ++i) {
        rig.apply(BoardRig::body(BoardRig::numberedId(i), "READY"));
    }
    rig.settings.debug = 1;
    rig.apply(BoardRig::body("A999", "READY"));
    EXPECT_EQ(0u, rig.messages.statusLine.rfind("Warning: agent table(400) full", 0));
    EXPECT_EQ(std::string::npos, logText().find("Warning"));
}

}  // namespace
