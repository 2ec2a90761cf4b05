// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/line_ends.h"
#include "support/temp_work_dir.h"
#include "tavrel-sim/final_state_record.h"
#include "tavrel-sim/replay_source.h"

// The expected list shows the rules. Comment and blank lines are skipped, and a space or tab ends
// the delay. A trailing CR is dropped, while the body keeps its inner and trailing blanks. A body
// opening with # after a delay is text, not a comment.
TEST(ReplayFile, BodiesAreSentAsTheyStandAfterTheirDelay) {
    std::istringstream in(
        "# a comment line\n"
        "0 1008,1,Ann Lee,READY,2001,0,0,IDLE,Q100\n"
        "\n"
        "250\t1005\r\n"
        "1500 1008,  odd , body with blanks  \n"
        "5 #not a comment: the body starts with a hash\n");
    std::vector<ReplayLine> lines;
    std::string error;
    ASSERT_TRUE(readReplayLines(in, lines, error)) << error;

    ReplaySource source(lines);
    OutgoingBody body;
    std::vector<std::pair<int64_t, std::string>> sent;
    // The delay is converted to milliseconds so it can be compared with the numbers in the file.
    while (source.next(body)) {
        sent.emplace_back(std::chrono::duration_cast<std::chrono::milliseconds>(body.delay).count(),
                          std::string(body.text, body.length));
    }
    const std::vector<std::pair<int64_t, std::string>> expected = {
        {0, "1008,1,Ann Lee,READY,2001,0,0,IDLE,Q100"},
        {250, "1005"},
        {1500, "1008,  odd , body with blanks  "},
        {5, "#not a comment: the body starts with a hash"}};
    EXPECT_EQ(sent, expected);
}

TEST(ReplayFile, BadLinesAreNamedByNumber) {
    struct Case {
        std::string text;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"0 1005\nfast 1005\n", "line 2: the delay"},
        {"-5 1005\n", "line 1: the delay"},
        {"# c\n100\n", "line 2: expected"},
        {"100 \n", "line 1: the body is empty"},
        {"1 " + std::string(9994, 'x') + "\n", "line 1: the body is longer"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        std::vector<ReplayLine> lines;
        std::string error;
        EXPECT_FALSE(readReplayLines(in, lines, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ReplayFile, MissingOrEmptyFileIsAnError) {
    TempWorkDir dir;
    dir.write("empty.txt", "# nothing to send\n\n");
    std::vector<ReplayLine> lines;
    std::string error;
    // The error for a missing file names its path.
    EXPECT_FALSE(loadReplayFile("absent.txt", lines, error));
    EXPECT_NE(error.find("absent.txt"), std::string::npos);
    // A file holding only a comment and a blank line gives no messages and is refused.
    EXPECT_FALSE(loadReplayFile("empty.txt", lines, error));
    EXPECT_NE(error.find("no messages"), std::string::npos);
}

// The sample shipped with the simulator loads and holds the agents it describes.
TEST(ReplayFile, ShippedSampleLoads) {
    std::vector<ReplayLine> lines;
    std::string error;
    ASSERT_TRUE(loadReplayFile(TAVREL_SIM_SAMPLES "/agent-states.replay", lines, error)) << error;
    FinalStateRecord record;
    // Every replay body is fed to the record. The sample is expected to hold five distinct agents
    // and none with id 4105.
    for (const ReplayLine& line : lines) record.note(line.body.c_str());
    EXPECT_EQ(record.agentCount(), 5u);
    EXPECT_EQ(record.lastBodyOf("4105"), nullptr);
}

// Only bodies that the board would take as agent messages count; the last one per id wins,
// and the file lists the ids in the order they first came.
TEST(FinalStateRecord, KeepsTheLastTakenAgentMessagePerId) {
    FinalStateRecord record;
    const std::string longId(32, '7');
    // Only ids 7 and 9 end up recorded. The fourth body replaces the first for id 7. The empty
    // name, the letter in a number field and the 32-character id are not taken. "1005,12" and the
    // bare "1008" are not agent messages. "Q200 extra words" is taken for id 9.
    for (const std::string& body : {
             std::string("1008,7,Ann Lee,READY,2001,0,0,IDLE,Q100"),
             std::string("1008,9,Bo Chan,ACD,2002,1,5,ACDCALL,Q200|Q300"),
             std::string("1005,12"),
             std::string("1008,7,Ann Lee,ACD,2001,1,9,HELD,Q100"),
             std::string("1008,7,,AUX7,2001,1,9,IDLE,Q100"),             // empty name
             std::string("1008,9,Bo Chan,READY,2002,x,5,IDLE,Q200"),     // letter for a number
             std::string("1008," + longId + ",Cy,READY,1,0,0,IDLE,Q1"),  // id too long
             std::string("1008,9,Bo Chan,AUX6,2002,2,7,IDLE,Q200 extra words"),
             std::string("1008"),
         }) {
        record.note(body.c_str());
    }
    EXPECT_EQ(record.agentCount(), 2u);
    EXPECT_STREQ(record.lastBodyOf("7"), "1008,7,Ann Lee,ACD,2001,1,9,HELD,Q100");
    // A 31-character prefix of the long id finds nothing, so the overlong id was not stored under
    // a cut-down id either.
    EXPECT_EQ(record.lastBodyOf(longId.substr(0, 31).c_str()), nullptr);

    TempWorkDir dir;
    // The earlier file's text must vanish, so writeTo replaces the file rather than appending.
    dir.write("final.txt", "an earlier run's file\n");
    std::string error;
    ASSERT_TRUE(record.writeTo("final.txt", error)) << error;
    EXPECT_EQ(dir.read("final.txt"),
              withLineEnds("1008,7,Ann Lee,ACD,2001,1,9,HELD,Q100\n"
                           "1008,9,Bo Chan,AUX6,2002,2,7,IDLE,Q200 extra words\n"));
    // No leftover "final.txt.part" may remain after a successful write.
    EXPECT_FALSE(dir.exists("final.txt.part"));
    EXPECT_FALSE(record.writeTo("no-such-dir/final.txt", error));
    EXPECT_NE(error.find("no-such-dir"), std::string::npos);
}

// Windows refuses to replace a file that someone has open; a reader that lets go soon only
// delays the write.
TEST(FinalStateRecord, ReplacesAFileThatIsBrieflyOpenElsewhere) {
    FinalStateRecord record;
    record.note("1008,7,Ann Lee,ACD,2001,1,9,HELD,Q100");
    TempWorkDir dir;
    dir.write("final.txt", "an earlier run's file\n");
    // The reader keeps final.txt open until the thread drops it after 200 ms, while writeTo runs.
    // writeTo must still succeed, so it has to outlast the open file.
    auto reader = std::make_unique<std::ifstream>(dir.path() / "final.txt");
    std::thread letGo([&reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        reader.reset();
    });
    std::string error;
    EXPECT_TRUE(record.writeTo("final.txt", error)) << error;
    letGo.join();
    EXPECT_EQ(dir.read("final.txt"), withLineEnds("1008,7,Ann Lee,ACD,2001,1,9,HELD,Q100\n"));
}
