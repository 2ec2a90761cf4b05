// SPDX-License-Identifier: MIT
#include "board/row_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board_rig.h"

namespace {

// Each test gets a fresh rig; the references only alias the rig's grid and placement.
class RowPlacementTest : public testing::Test {
  protected:
    BoardRig rig;
    RecordingGrid& grid = rig.grid;
    RowPlacement& placement = rig.placement;

    // The ids in column 0 of the data rows, top down.
    std::vector<std::string> shownIds() const {
        std::vector<std::string> ids;
        for (int32_t row = 1; row < grid.rowCount(); ++row) ids.push_back(grid.text(row, 0));
        return ids;
    }
    // Each grid call is recorded as text such as "setCellText(1,0,A1)", giving row, column and
    // text.
    bool called(const std::string& call) const {
        return std::find(grid.calls.begin(), grid.calls.end(), call) != grid.calls.end();
    }
    // body() puts each agent in queue Q1, so every one is visible while the box is empty.
    void receiveAll(std::initializer_list<const char*> ids) {
        for (const char* id : ids) rig.receive(BoardRig::body(id, "READY"));
    }
};

TEST_F(RowPlacementTest, AppendsRedrawsAndRemovesTheOnlyRow) {
    rig.settings.hideLoggedOut = 1;
    rig.receive(BoardRig::body("A1", "READY"));
    // The first agent grows the grid from the header alone to two rows, then writes its id into
    // column 0.
    EXPECT_TRUE(called("setRowCount(2)"));
    EXPECT_TRUE(called("setCellText(1,0,A1)"));
    EXPECT_EQ(2, placement.rowcount());
    EXPECT_EQ(std::vector<std::string>{"A1"}, shownIds());

    grid.clearCalls();
    // A new mode for the same agent redraws its row in place, without rewriting the id or growing
    // the grid.
    rig.receive(BoardRig::body("A1", "ACD"));
    EXPECT_TRUE(called("setCellText(1,2,ACD)"));
    EXPECT_FALSE(called("setCellText(1,0,A1)"));
    EXPECT_FALSE(called("setRowCount(3)"));
    EXPECT_EQ(2, placement.rowcount());

    grid.clearCalls();
    rig.receive(BoardRig::body("A1", "LOGGEDOUT"));
    // Hiding the only data row is done by shrinking the row count to 1, not by removeRow.
    EXPECT_EQ(std::vector<std::string>{"setRowCount(1)"}, grid.calls);
    EXPECT_EQ(1, placement.rowcount());
    EXPECT_EQ(1, grid.rowCount());

    grid.clearCalls();
    rig.queueFilter.reads = 0;
    // Messages for hidden logged-out agents, old (A1) and new (N1), touch no grid cell and read no
    // box, yet the table holds both.
    rig.receive(BoardRig::body("A1", "LOGGEDOUT"));
    rig.receive(BoardRig::body("N1", "LOGGEDOUT"));
    EXPECT_TRUE(grid.calls.empty());
    EXPECT_EQ(2, rig.table.count());
    EXPECT_EQ(0, rig.queueFilter.reads);  // the logged-out test already hid them
}

TEST_F(RowPlacementTest, RemovingAMiddleRowMovesTheRowsBelowUp) {
    receiveAll({"A1", "B2", "C3"});
    rig.queueFilter.text = "Q1";
    grid.clearCalls();
    // "Q1" is not in "Q7", so B2 is hidden: its row 2 is removed and C3 moves up to row 2, where
    // its next update lands.
    rig.receive(BoardRig::body("B2", "READY", "IDLE", "Q7"));
    EXPECT_EQ(std::vector<std::string>{"removeRow(2)"}, grid.calls);
    // 3 rows: the header plus A1 and C3.
    EXPECT_EQ(3, placement.rowcount());
    EXPECT_EQ((std::vector<std::string>{"A1", "C3"}), shownIds());

    grid.clearCalls();
    rig.receive(BoardRig::body("C3", "ACD"));
    EXPECT_TRUE(called("setCellText(2,2,ACD)"));
    EXPECT_FALSE(called("setRowCount(4)"));
}

TEST_F(RowPlacementTest, AnAgentThatBecomesVisibleIsAppendedAtTheBottom) {
    rig.settings.hideLoggedOut = 1;
    rig.receive(BoardRig::body("A1", "LOGGEDOUT"));
    receiveAll({"B2"});
    rig.receive(BoardRig::body("A1", "READY"));
    // A1 was hidden while logged out, so B2 took row 1 and A1 is appended below it when it becomes
    // visible.
    EXPECT_EQ((std::vector<std::string>{"B2", "A1"}), shownIds());
    EXPECT_EQ(3, placement.rowcount());
}

TEST_F(RowPlacementTest, TheUpperOfTwoRowsWithTheSameIdIsTheAgentsRow) {
    receiveAll({"B2", "A1"});
    // Gives row 1 the id A1 as well, so two rows now hold A1 and the top one must be chosen.
    grid.cells[1][0].text = "A1";
    grid.clearCalls();
    rig.receive(BoardRig::body("A1", "ACD"));
    EXPECT_TRUE(called("setCellText(1,2,ACD)"));
    EXPECT_FALSE(called("setCellText(2,2,ACD)"));
}

TEST_F(RowPlacementTest, ARowTheGridCannotReadHoldsNoAgent) {
    receiveAll({"A1"});
    grid.cells.resize(1);  // the grid lost the row behind the placement's back
    grid.clearCalls();
    rig.receive(BoardRig::body("A1", "ACD"));
    // The placement finds no row for A1 and appends one; its own count was still 2, so it sets 3.
    EXPECT_TRUE(called("setRowCount(3)"));
    EXPECT_EQ(3, placement.rowcount());
}

TEST_F(RowPlacementTest, QueueFilterIsACaseSensitiveSubstringOfAtMost30Characters) {
    const std::string first30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    struct Case {
        std::string filter;
        std::string queues;
        bool visible;
    };
    // The box is a case-sensitive substring of the whole field, even across a comma ("1,Q"). An
    // empty box shows everyone but a single space does not. Only the box's first 30 characters
    // count, so the trailing "XYZ" is dropped, and 29 of them are not enough.
    const Case cases[] = {
        {"", "Q1", true},
        {"Q1", "Q1", true},
        {"Q1", "Q10,Q2", true},
        {"Q1", "Q2,Q11", true},
        {"q1", "Q1", false},
        {"Q3", "Q1,Q2", false},
        {"1,Q", "Q1,Q2", true},
        {" ", "Q1", false},
        {first30 + "XYZ", "x" + first30, true},
        {first30 + "XYZ", "x" + first30.substr(0, 29), false},
    };
    for (const Case& c : cases) {
        BoardRig fresh;
        fresh.queueFilter.text = c.filter;
        fresh.receive(BoardRig::body("A1", "READY", "IDLE", c.queues));
        EXPECT_EQ(c.visible ? 2 : 1, fresh.placement.rowcount()) << c.filter << " / " << c.queues;
        fresh.placement.refreshAgentRows();
        // The hidden flag on the record is set by the refresh.
        EXPECT_EQ(c.visible ? 0 : 1, fresh.table.record(0).hidden) << c.filter << " / " << c.queues;
    }
}

TEST_F(RowPlacementTest, RefreshLaysOutVisibleAgentsInTableOrder) {
    receiveAll({"A1", "B2", "C3", "D4"});
    rig.queueFilter.text = "Q1";
    rig.receive(BoardRig::body("B2", "READY", "IDLE", "Q2"));
    rig.queueFilter.text = "";
    // B2 was hidden, so showing it again appends it after D4.
    rig.receive(BoardRig::body("B2", "READY", "IDLE", "Q2"));  // appended at the bottom
    ASSERT_EQ((std::vector<std::string>{"A1", "C3", "D4", "B2"}), shownIds());

    rig.queueFilter.reads = 0;
    grid.clearCalls();
    placement.refreshAgentRows();
    EXPECT_EQ((std::vector<std::string>{"A1", "B2", "C3", "D4"}), shownIds());
    // A refresh reads the box once, not once per agent.
    EXPECT_EQ(1, rig.queueFilter.reads);
    // The number of shown rows is unchanged, so the refresh only rewrites rows in table order
    // without resizing.
    EXPECT_FALSE(std::any_of(grid.calls.begin(), grid.calls.end(), [](const std::string& call) {
        return call.rfind("setRowCount", 0) == 0;
    }));
    for (const char* call : {"setCellText(1,0,A1)", "setCellText(2,0,B2)", "setCellText(3,0,C3)",
                             "setCellText(4,0,D4)"}) {
        EXPECT_TRUE(called(call)) << call;
    }

    rig.queueFilter.text = "Q1";
    grid.clearCalls();
    placement.refreshAgentRows();
    // Hiding B2 shrinks the grid first, from 5 rows to 4. Records follow arrival order, so 1 is B2
    // and 2 is C3.
    EXPECT_EQ("setRowCount(4)", grid.calls.front());
    EXPECT_EQ((std::vector<std::string>{"A1", "C3", "D4"}), shownIds());
    EXPECT_EQ(4, placement.rowcount());
    EXPECT_EQ(1, rig.table.record(1).hidden);
    EXPECT_EQ(0, rig.table.record(2).hidden);
}

TEST_F(RowPlacementTest, RefreshWithNothingVisibleLeavesTheHeaderRow) {
    receiveAll({"A1", "B2"});
    rig.queueFilter.text = "nowhere";
    grid.clearCalls();
    placement.refreshAgentRows();
    EXPECT_EQ(std::vector<std::string>{"setRowCount(1)"}, grid.calls);
    EXPECT_EQ(1, placement.rowcount());

    grid.clearCalls();
    placement.refreshAgentRows();
    // With the grid already at the header row, a second refresh makes no call at all.
    EXPECT_TRUE(grid.calls.empty());
}

TEST_F(RowPlacementTest, RefreshHidesLoggedOutAgentsOnlyWhileAsked) {
    receiveAll({"A1"});
    rig.receive(BoardRig::body("B2", "LOGGEDOUT"));
    // hideLoggedOut is read at each refresh, so clearing it below brings B2 back.
    rig.settings.hideLoggedOut = 1;
    placement.refreshAgentRows();
    EXPECT_EQ(std::vector<std::string>{"A1"}, shownIds());
    rig.settings.hideLoggedOut = 0;
    placement.refreshAgentRows();
    EXPECT_EQ((std::vector<std::string>{"A1", "B2"}), shownIds());
}

}  // namespace
