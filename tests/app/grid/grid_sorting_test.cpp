// SPDX-License-Identifier: MIT
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <iterator>
#include <string>
#include <vector>

#include "board/duration_text.h"
#include "grid_fixture.h"
#include "pending_paints.h"

namespace {

constexpr int32_t kId = 0;
constexpr int32_t kDuration = 3;

class GridSortingTest : public GridFixture {
  protected:
    GridSortingTest() {
        // Gives the duration column readDuration as its sort key, so that it orders by the seconds
        // each text reads as rather than by the text itself; the second and third tests depend on
        // it.
        grid->sorting().setSortKey(kDuration, readDuration);
        // Row 0 is the header, so the grid needs one row more than kRows has; grid rows 1 to 5
        // take kRows[0] to kRows[4].
        grid->setRowCount(1 + static_cast<int32_t>(std::size(kRows)));
        for (int32_t row = 1; row <= static_cast<int32_t>(std::size(kRows)); ++row) {
            grid->setCellText(row, kId, kRows[row - 1].id);
            grid->setCellText(row, kDuration, kRows[row - 1].duration);
        }
        // Header clicks land on laid-out sections only once the view is shown.
        show();
    }

    // The agent ids from top to bottom, as the view shows them.
    std::vector<std::string> shownIds() const {
        // The header row is not a model row, so model row 0 is the first shown agent, in whatever
        // order the sort puts it.
        std::vector<std::string> ids;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            ids.push_back(grid->model()->index(row, kId).data().toString().toStdString());
        return ids;
    }
    void clickHeader(int32_t column) {
        QHeaderView* header = grid->horizontalHeader();
        // sectionViewportPosition gives the section's left edge in viewport coordinates, so adding
        // half its size hits the section's middle even when the header is scrolled.
        const QPoint middle(
            header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
    }

    struct Row {
        const char* id;
        const char* duration;
    };
    // The durations differ in form: leading spaces, a day count before the time ("   2  0:00:00"),
    // a text that reads as no time ("#ERR") and a leading "-". Sorting by text would mix these up.
    static constexpr Row kRows[] = {
        {"A10", "      0:00:09"}, {"a2", "      1:00:00"}, {"A9", "   2  0:00:00"},
        {"B1", "#ERR"},           {"b3", "-     0:00:05"},
    };
    using Ids = std::vector<std::string>;
};

// Each click on the same header moves one step through a cycle: ascending, then descending, then
// the grid's own order with the sort indicator hidden.
TEST_F(GridSortingTest, HeaderClicksSortAscendingThenDescendingThenBackToTheGridsOrder) {
    const Ids own = {"A10", "a2", "A9", "B1", "b3"};
    ASSERT_EQ(shownIds(), own);

    clickHeader(kId);
    // Digits compare as numbers and letters ignore case: "a2" comes before "A9", "A9" before
    // "A10", and "B1" before "b3".
    EXPECT_EQ(shownIds(), (Ids{"a2", "A9", "A10", "B1", "b3"})) << "numbers in names, any case";
    EXPECT_TRUE(grid->horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(grid->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);

    clickHeader(kId);
    // With no ties among the ids, descending is the exact reverse of ascending.
    EXPECT_EQ(shownIds(), (Ids{"b3", "B1", "A10", "A9", "a2"}));
    EXPECT_EQ(grid->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

    clickHeader(kId);
    EXPECT_EQ(shownIds(), own);
    EXPECT_FALSE(grid->horizontalHeader()->isSortIndicatorShown());
}

TEST_F(GridSortingTest, DurationsSortBySecondsAndTheSortHoldsAsTheyChange) {
    clickHeader(kDuration);
    clickHeader(kDuration);
    // Descending by seconds puts "#ERR" first and the "-" row last. Between them come A9 (two
    // days), then a2 (one hour), then A10 (nine seconds).
    EXPECT_EQ(shownIds(), (Ids{"B1", "A9", "a2", "A10", "b3"})) << "by seconds, not by text";

    // The grid's own rows stay where they are: the program finds A10 in row 1 still.
    ASSERT_STREQ(grid->getCellText(1, kId), "A10");
    // A10 goes from nine seconds to three days. That is more than A9's two days, so A10 moves up
    // to second place, still below "#ERR".
    grid->setCellText(1, kDuration, "   3  0:00:00");
    paintPendingChanges(*grid);  // the view sorts again when it repaints
    EXPECT_EQ(shownIds(), (Ids{"B1", "A10", "A9", "a2", "b3"}));
    // Sorting reorders only what the view shows. Grid row 1, which the program addresses by
    // number, still holds A10.
    EXPECT_STREQ(grid->getCellText(1, kId), "A10");
    EXPECT_EQ(grid->sorting().column(), kDuration);
    EXPECT_EQ(grid->sorting().order(), Qt::DescendingOrder);
}

// A change that leaves the rows in sorted order must not cause a layoutChanged signal. A change
// that breaks the order must cause exactly one.
TEST_F(GridSortingTest, ChangesThatKeepTheOrderAreShownWithoutSortingAgain) {
    clickHeader(kDuration);
    clickHeader(kDuration);
    const Ids sorted = shownIds();
    // The spy is made after the clicks, so the layout changes of the first sort are not counted.
    QSignalSpy relayouts(grid->model(), &QAbstractItemModel::layoutChanged);
    // A refresh a second later: every duration moves on, the order stays.
    grid->setCellText(1, kDuration, "      0:00:10");
    grid->setCellText(2, kDuration, "      1:00:01");
    grid->setCellText(5, kDuration, "-     0:00:04");
    paintPendingChanges(*grid);
    EXPECT_EQ(relayouts.count(), 0);
    EXPECT_EQ(shownIds(), sorted);
    // The view shows the text without its leading spaces: "1:00:01", not "      1:00:01".
    EXPECT_EQ(grid->model()->index(2, kDuration).data().toString(), "1:00:01");

    // At nine hours, b3 passes a2 (1:00:01) but stays below A9 (two days). A10 drops to last.
    grid->setCellText(5, kDuration, "      9:00:00");  // b3 now comes before a2
    paintPendingChanges(*grid);
    EXPECT_EQ(relayouts.count(), 1);
    EXPECT_EQ(shownIds(), (Ids{"B1", "A9", "b3", "a2", "A10"}));
}

// A layout file may name the order shown at every few lines: rows already in that order are
// not laid out again, but rows whose texts changed meanwhile, even unannounced while a layout
// file holds the grid, are sorted again.
TEST_F(GridSortingTest, SortingByTheOrderShownAgainSortsOnlyRowsOutOfOrder) {
    // changedRow is a grid row number. sorted is the expected order before that row is changed,
    // and sortedAfterChange the expected order after.
    struct Case {
        int32_t column;
        Qt::SortOrder order;
        int32_t changedRow;
        const char* changedText;
        Ids sorted;
        Ids sortedAfterChange;
    };
    // In the first case, renaming A10 to "Z1" moves it to the end of the ascending ids. In the
    // second, nine hours lifts b3 above a2 in the descending durations.
    const Case cases[] = {
        {kId,
         Qt::AscendingOrder,
         1,
         "Z1",
         {"a2", "A9", "A10", "B1", "b3"},
         {"a2", "A9", "B1", "b3", "Z1"}},
        {kDuration,
         Qt::DescendingOrder,
         5,
         "      9:00:00",
         {"B1", "A9", "a2", "A10", "b3"},
         {"B1", "A9", "b3", "a2", "A10"}},
    };
    for (const Case& sort : cases) {
        SCOPED_TRACE(sort.column);
        grid->sorting().sortBy(sort.column, sort.order);
        ASSERT_EQ(shownIds(), sort.sorted);
        QSignalSpy relayouts(grid->model(), &QAbstractItemModel::layoutChanged);
        // The same column and order again, with the rows already in that order, must not lay the
        // view out again.
        grid->sorting().sortBy(sort.column, sort.order);
        EXPECT_EQ(relayouts.count(), 0);
        EXPECT_EQ(shownIds(), sort.sorted);

        // The old text is kept as a std::string so that the cell can be restored at the end of the
        // case.
        const std::string before = grid->getCellText(sort.changedRow, sort.column);
        // While layout work is held, setCellText announces nothing to the view. The sortBy that
        // follows must still find the changed row and re-sort, which gives the single
        // layoutChanged counted below.
        grid->holdLayoutWork(true);
        grid->setCellText(sort.changedRow, sort.column, sort.changedText);
        grid->sorting().sortBy(sort.column, sort.order);
        grid->holdLayoutWork(false);
        EXPECT_EQ(relayouts.count(), 1);
        EXPECT_EQ(shownIds(), sort.sortedAfterChange);
        // Both cases share the fixture's rows, so the changed cell is put back before the next
        // case sorts.
        grid->setCellText(sort.changedRow, sort.column, before.c_str());
    }
}

}  // namespace
