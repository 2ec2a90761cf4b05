// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/agent_record.h"
#include "history/history_schema.h"
#include "history/history_test_store.h"
#include "history/sqlite_history_store.h"
#include "support/temp_work_dir.h"

namespace {

// Collects every entry that readSince hands to the callback, in the order the store delivers them.
// Only entries at or after fromMs are read: with entries at 1000, 1500, 2000 and 2000, a fromMs of
// 1600 yields the two at 2000. A failed read is recorded by EXPECT_TRUE without stopping the test,
// so it also shows up later as a wrong size.
std::vector<HistoryEntry> readAll(HistoryStore& store, int64_t fromMs = 0) {
    std::vector<HistoryEntry> entries;
    EXPECT_TRUE(store.readSince(fromMs, [&](const HistoryEntry& e) { entries.push_back(e); }));
    return entries;
}

// The files in the working directory whose names start with `prefix`.
std::vector<std::string> filesStartingWith(const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(".")) {
        const std::string name = item.path().filename().string();
        // rfind from position 0 can only match at position 0, so this is a starts-with test on the
        // file name.
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

}  // namespace

// Four entries go in as two writes of two, split across both tables. On reading back, all four
// must come out in receive-time order, and the two entries at 2000 must come out with the link
// event ahead of the agent row, so the named agent is last.
TEST(SqliteHistoryStore, KeepsEveryFieldAndReadsBothTablesInTimeOrder) {
    TempWorkDir dir;
    SqliteHistoryStore store;
    ASSERT_TRUE(store.open().opened);
    HistoryEntry named = agentEntry(2000, "a1", "Lunch", kModeAux6);
    // The name is compared later with a byte-wise strcmp, so the store must hand these bytes back
    // unchanged rather than convert them.
    named.name.assign("M\xfcller");  // the server's bytes, not UTF-8
    const std::vector<HistoryEntry> written = {linkEntry(1000, LinkEventKind::Live),
                                               agentEntry(1500, "a2", "ACD", kModeAcd), named,
                                               linkEntry(2000, LinkEventKind::Lost)};
    // write takes a pointer and a count, so each call stores a slice of the vector.
    ASSERT_TRUE(store.write(written.data(), 2));
    ASSERT_TRUE(store.write(written.data() + 2, 2));

    const std::vector<HistoryEntry> read = readAll(store);
    ASSERT_EQ(read.size(), 4U);
    EXPECT_EQ(read[0].event, LinkEventKind::Live);
    EXPECT_STREQ(read[1].agentId.c_str(), "a2");
    EXPECT_EQ(read[2].event, LinkEventKind::Lost);  // a link event first at equal times
    const HistoryEntry& back = read[3];
    EXPECT_EQ(back.kind, HistoryEntry::Kind::Agent);
    EXPECT_EQ(back.receivedMs, 2000);
    EXPECT_STREQ(back.name.c_str(), "M\xfcller");
    EXPECT_STREQ(back.mode.c_str(), "Lunch");
    EXPECT_EQ(back.modeCode, kModeAux6);
    // agentEntry sets modeStart to receivedMs / 1000, so 2000 gives 2. The extension, state and
    // queues below are also agentEntry's fixed values.
    EXPECT_EQ(back.modeStart, 2);
    EXPECT_STREQ(back.extension.c_str(), "4711");
    EXPECT_STREQ(back.extensionState.c_str(), "IDLE");
    EXPECT_STREQ(back.queues.c_str(), "Q1;Q2");

    // From 1600 only the two entries at 2000 are read. The link at 1000 and the agent at 1500 come
    // before it.
    EXPECT_EQ(readAll(store, 1600).size(), 2U);
    // removeBefore(2000) drops the two earlier entries and keeps both entries at exactly 2000, so
    // two remain.
    ASSERT_TRUE(store.removeBefore(2000));
    EXPECT_EQ(readAll(store).size(), 2U);
}

// Long runs of agent rows go to the file many rows to a statement: every row keeps its own
// values and its place, also where a link event breaks a run and at a batch's odd end.
TEST(SqliteHistoryStore, LongBatchesKeepEveryRowInItsPlace) {
    TempWorkDir dir;
    SqliteHistoryStore store;
    ASSERT_TRUE(store.open().opened);
    std::vector<HistoryEntry> written;
    // Agents 0..149 get times 10000..10149. A StillLive link is inserted right after agent 40 at
    // the same time 10040, making 151 entries.
    for (int i = 0; i < 150; ++i) {
        const std::string id = "agent" + std::to_string(i);
        // Odd indices are ACD, even ones READY, so neighbouring rows differ in both the mode text
        // and the code.
        HistoryEntry entry = agentEntry(10'000 + i, id.c_str(), i % 2 ? "ACD" : "READY",
                                        i % 2 ? kModeAcd : kModeReady);
        entry.modeStart = 500 + i;
        entry.extension.assign(std::to_string(7000 + i).c_str());
        written.push_back(entry);
        if (i == 40) written.push_back(linkEntry(10'000 + i, LinkEventKind::StillLive));
    }
    // The first write holds entries 0..99: agents 0..40, the link, and agents 41..98. The second
    // write holds the remaining 51 agents, 99..149.
    ASSERT_TRUE(store.write(written.data(), 100));
    ASSERT_TRUE(store.write(written.data() + 100, written.size() - 100));

    const std::vector<HistoryEntry> read = readAll(store);
    ASSERT_EQ(read.size(), written.size());
    int agentsSeen = 0;
    for (const HistoryEntry& back : read) {
        if (back.kind == HistoryEntry::Kind::Link) {
            EXPECT_EQ(back.receivedMs, 10'040);
            continue;
        }
        // agentsSeen counts only agent rows, so i is the agent's write index wherever the link
        // lands among the equal times at 10040. This relies on agent rows coming back in
        // receive-time order.
        const int i = agentsSeen++;
        SCOPED_TRACE(i);
        EXPECT_EQ(back.receivedMs, 10'000 + i);
        // The c_str() result is compared with a std::string by content, not by pointer.
        EXPECT_EQ(back.agentId.c_str(), "agent" + std::to_string(i));
        EXPECT_EQ(back.modeCode, i % 2 ? kModeAcd : kModeReady);
        EXPECT_STREQ(back.mode.c_str(), i % 2 ? "ACD" : "READY");
        EXPECT_EQ(back.modeStart, 500 + i);
        EXPECT_EQ(back.extension.c_str(), std::to_string(7000 + i));
        EXPECT_STREQ(back.queues.c_str(), "Q1;Q2");
    }
    // All 150 agent rows came back, alongside the single link row checked above.
    EXPECT_EQ(agentsSeen, 150);
}

TEST(SqliteHistoryStore, IsAVersionedWalFileThatSurvivesReopening) {
    TempWorkDir dir;
    {
        SqliteHistoryStore store;
        ASSERT_TRUE(store.open().opened);
        const HistoryEntry entry = agentEntry(1, "a1", "READY", kModeReady);
        ASSERT_TRUE(store.write(&entry, 1));
    }
    {
        // The file is inspected directly with SQLite. The block closes this handle again before
        // the second store opens the file.
        RecordFileLook look(kHistoryFileName);
        EXPECT_EQ(look.number("PRAGMA user_version"), kHistorySchemaVersion);
        EXPECT_EQ(look.text("PRAGMA journal_mode"), "wal");
        EXPECT_EQ(look.number("SELECT count(*) FROM agent_change"), 1);
    }
    SqliteHistoryStore again;
    const StoreOpening opening = again.open();
    EXPECT_TRUE(opening.opened);
    // An intact file of the current version reopens without any note.
    EXPECT_TRUE(opening.note.empty());
    EXPECT_EQ(readAll(again).size(), 1U);
}

TEST(SqliteHistoryStore, AFileOfANewerBoardIsLeftAlone) {
    TempWorkDir dir;
    // The file is created and its user_version is set to 99. The temporary closes its handle at
    // the end of the statement, before the store opens the file.
    RecordFileLook(kHistoryFileName, true).text("PRAGMA user_version = 99");
    SqliteHistoryStore store;
    const StoreOpening opening = store.open();
    EXPECT_FALSE(opening.opened);
    EXPECT_STREQ(opening.note.c_str(),
                 "History off: BrevixHistory.sqlite was written by a newer Brevix");
    // The version is still 99 afterwards, so the refused open did not rewrite the file.
    EXPECT_EQ(RecordFileLook(kHistoryFileName).number("PRAGMA user_version"), 99);
}

TEST(SqliteHistoryStore, AFileOfGarbageIsMovedAsideAndANewRecordBegins) {
    TempWorkDir dir;
    // 9000 bytes of 'x' is not an SQLite file, so the open must treat it as damaged.
    const std::string garbage(9000, 'x');
    dir.write(kHistoryFileName, garbage);
    SqliteHistoryStore store;
    const StoreOpening opening = store.open();
    ASSERT_TRUE(opening.opened);
    // The suffix after ".damaged-" is not known to the test, so it finds the moved file by listing
    // the directory.
    const std::vector<std::string> moved = filesStartingWith("BrevixHistory.sqlite.damaged-");
    ASSERT_EQ(moved.size(), 1U);
    EXPECT_EQ(dir.read(moved[0]), garbage);  // never deleted
    EXPECT_EQ(std::string(opening.note.c_str()),
              "History: BrevixHistory.sqlite was damaged, moved to " + moved[0] +
                  "; a new record begins");
    const HistoryEntry entry = agentEntry(1, "a1", "READY", kModeReady);
    // The fresh file that replaces the damaged one accepts writes at once.
    EXPECT_TRUE(store.write(&entry, 1));
}

TEST(SqliteHistoryStore, ASecondStoreOnTheSameFileIsRefusedAndTheFirstWritesOn) {
    TempWorkDir dir;
    SqliteHistoryStore first;
    // The first store keeps the file open for the rest of the test, so the second open meets a
    // file already in use.
    ASSERT_TRUE(first.open().opened);
    SqliteHistoryStore second;
    const StoreOpening opening = second.open();
    EXPECT_FALSE(opening.opened);
    EXPECT_STREQ(opening.note.c_str(),
                 "History off: BrevixHistory.sqlite is in use by another board");
    const HistoryEntry entry = agentEntry(1, "a1", "READY", kModeReady);
    EXPECT_TRUE(first.write(&entry, 1));
    // A refusal because the file is in use is not taken for damage, so nothing is moved aside.
    EXPECT_EQ(filesStartingWith("BrevixHistory.sqlite.damaged-").size(), 0U);
}

TEST(SqliteHistoryStore, AFileThatCannotBeOpenedIsReportedAndLeftAsItIs) {
    TempWorkDir dir;
    // A directory under the record's file name cannot be opened as a database file.
    std::filesystem::create_directory(kHistoryFileName);
    SqliteHistoryStore store;
    const StoreOpening opening = store.open();
    EXPECT_FALSE(opening.opened);
    // Only the start of the note is fixed. The reason inside the parentheses is not pinned, and
    // the streamed note shows it if the check fails.
    EXPECT_EQ(std::string(opening.note.c_str())
                  .rfind("History off: BrevixHistory.sqlite cannot be used (", 0),
              0U)
        << opening.note.c_str();
    // The directory is still there, so an unusable path is neither removed nor moved aside.
    EXPECT_TRUE(std::filesystem::is_directory(kHistoryFileName));
}
