// SPDX-License-Identifier: MIT
#include "web/wallboard_grid.h"

#include <gtest/gtest.h>

#include <string>

#include "web/web_rig.h"

namespace {

// Every row the window shows is kept alike: texts, colours and the time a hold began.
void expectMirrorEqualsShown(const WebRig& rig) {
    // An ASSERT rather than an EXPECT, because a mismatch in row count would send the loops below
    // past the rows one of the two grids holds.
    ASSERT_EQ(rig.grid.rowCount(), rig.shown.rowCount());
    for (int32_t row = 0; row < rig.shown.rowCount(); ++row) {
        const WallboardGrid::Row& kept = rig.grid.row(row);
        for (int32_t column = 0; column < WallboardGrid::kColumns; ++column) {
            const RecordingGrid::Cell& cell = rig.shown.cells[row][column];
            EXPECT_EQ(rig.grid.text(row, column), cell.text) << row << "," << column;
            EXPECT_EQ(kept.cells[column].fore, cell.fore) << row << "," << column;
            EXPECT_EQ(kept.cells[column].back, cell.back) << row << "," << column;
        }
        // The hold's start time is compared against the shown cell of column 3 only.
        EXPECT_EQ(kept.heldSince, rig.shown.cells[row][3].heldSince) << row;
    }
}

TEST(WallboardGrid, KeepsWhatTheWindowShowsThroughUpdatesHoldsAndRemovals) {
    WebRig rig;
    // Hiding logged-out agents takes A1's row away when it logs out below. Showing held time gives
    // A2's hold a start time to compare.
    rig.board.settings.hideLoggedOut = 1;
    rig.board.settings.showHeldTime = 1;
    for (int number = 0; number < 6; ++number) {
        rig.receive(BoardRig::body(BoardRig::numberedId(number), number % 2 ? "ACD" : "READY"));
    }
    // Moving the clock on makes A2's hold begin later than its mode did.
    rig.board.clock.now += 30;
    rig.receive(BoardRig::body("A2", "ACD", "HELD"));
    rig.receive(BoardRig::body("A1", "LOGGEDOUT"));  // removed from the grid
    rig.receive(BoardRig::body("A4", "NOTREADY"));
    rig.placement.refreshAgentRows();
    expectMirrorEqualsShown(rig);
    // Six rows: the heading row 0 and the five agents left after A1 is removed.
    EXPECT_EQ(rig.grid.rowCount(), 6);
}

// A second refresh rewrites every cell with the value it already holds, so the version must not
// move. Only the row whose content really changes gets a newer version.
TEST(WallboardGrid, NumbersOnlyRealChanges) {
    WebRig rig;
    rig.receive(BoardRig::body("A0", "READY"));
    rig.receive(BoardRig::body("A1", "READY"));
    const uint64_t before = rig.grid.version();
    rig.placement.refreshAgentRows();  // same second: every cell rewritten alike
    EXPECT_EQ(rig.grid.version(), before);

    rig.receive(BoardRig::body("A1", "ACD"));
    // Row 0 is the heading and A0 is row 1, so A1 sits on row 2.
    EXPECT_GT(rig.grid.row(2).version, before);
    EXPECT_LE(rig.grid.row(1).version, before);
}

// Before startMirroring, each write goes straight to the shown grid, and its result is the shown
// grid's own answer. The mirror itself keeps no rows.
TEST(WallboardGrid, PassesThroughAndKeepsNothingBeforeMirroring) {
    RecordingGrid shown;
    WallboardGrid grid(shown);
    EXPECT_TRUE(grid.setRowCount(3));
    EXPECT_TRUE(grid.setCellText(2, 1, "Name"));
    // Row 5 lies past the three rows set above, so the write is refused.
    EXPECT_FALSE(grid.setCellText(5, 1, "outside"));
    EXPECT_EQ(shown.text(2, 1), "Name");
    EXPECT_FALSE(grid.mirroring());
    EXPECT_EQ(grid.rowCount(), 0);

    grid.startMirroring();  // takes the rows the grid holds now
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_STREQ(grid.text(2, 1), "Name");
}

// Each of rows 1 to 3 gets the text "A<row>" in column 0 and back colour 0x0000FF00 plus the row
// in column 2. Removing row 1 moves old rows 2 and 3 up to rows 1 and 2. Both moved rows and the
// row count must count as changed.
TEST(WallboardGrid, ARemovedRowMovesTheRowsBelowUpAsChanged) {
    RecordingGrid shown(4);
    WallboardGrid grid(shown);
    grid.startMirroring();
    for (int32_t row = 1; row < 4; ++row) {
        grid.setCurrentRow(row);
        grid.setCurrentColumn(2);
        // The colour goes to the current row and column set just above, so those two calls must
        // come first.
        grid.setCellBackColour(0x0000FF00u + static_cast<uint32_t>(row));
        grid.setCellText(row, 0, ("A" + std::to_string(row)).c_str());
    }
    const uint64_t before = grid.version();
    ASSERT_TRUE(grid.removeRow(1));
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_STREQ(grid.text(1, 0), "A2");
    // 0x0000FF03 is the colour given to old row 3, which now sits at row 2.
    EXPECT_EQ(grid.row(2).cells[2].back, 0x0000FF03u);
    EXPECT_GT(grid.row(1).version, before);
    EXPECT_GT(grid.row(2).version, before);
    EXPECT_GT(grid.rowCountVersion(), before);
}

}  // namespace
