// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "app/grid/find_bar.h"
#include "grid_fixture.h"

namespace {

// Each test starts with the find bar set to search columns 0, 1 and 4, data rows 1 to 6 filled,
// and "ann" in some case placed in rows 2, 4 and 6, one in each searched column. Row 3 holds it
// only in column 2, which is not searched, so it must never be found.
class GridFindTest : public GridFixture {
  protected:
    GridFindTest() {
        grid->findBar().setColumns({0, 1, 4});
        fillRows(7);
        grid->setCellText(2, 1, "Anna Berg");
        grid->setCellText(3, 2, "ANN in the mode column only");
        grid->setCellText(4, 4, "2ann");
        grid->setCellText(6, 0, "JoANNe");
        show();
        grid->setFocus();
    }

    // Gives -1 unless exactly one row is selected, and adds one so the model row matches the grid
    // numbering, where row 0 holds the captions.
    int selectedRow() const {
        const auto rows = grid->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.front().row() + 1 : -1;
    }
    QLineEdit* edit() { return grid->findBar().edit(); }
};

TEST_F(GridFindTest, TypingFindsTheFirstRowAndF3WalksTheMatchesBothWays) {
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(grid->findBar().isVisible());
    EXPECT_EQ(edit()->accessibleName(), "find agent");
    EXPECT_TRUE(edit()->hasFocus());

    QTest::keyClicks(edit(), "ann");
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(grid->findBar().countText(), "1 of 3") << "id, name and extension, any case";

    // F3 and Return both step forward through the matches 2, 4 and 6, wrapping from the last back
    // to the first. Shift+F3 steps backwards.
    QTest::keyClick(edit(), Qt::Key_F3);
    EXPECT_EQ(selectedRow(), 4);
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(selectedRow(), 6);
    QTest::keyClick(edit(), Qt::Key_F3);
    EXPECT_EQ(selectedRow(), 2) << "round the end";
    QTest::keyClick(edit(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(selectedRow(), 6);
    EXPECT_EQ(grid->findBar().countText(), "3 of 3");

    // The box now holds "annx", which no searched cell contains.
    QTest::keyClicks(edit(), "x");
    EXPECT_EQ(grid->findBar().countText(), "no match");
}

TEST_F(GridFindTest, EscapeClosesTheBoxAndGivesTheFocusBack) {
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(edit(), "berg");
    QTest::keyClick(edit(), Qt::Key_Escape);
    EXPECT_FALSE(grid->findBar().isVisible());
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(selectedRow(), 2) << "the row found stays selected";
}

}  // namespace
