// SPDX-License-Identifier: MIT
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <cmath>
#include <ctime>

#include "grid_fixture.h"

namespace {

constexpr int32_t kDuration = 3;

class GridWidthsTest : public GridFixture {
  protected:
    // The duration column is kept whole: its shown width does not go below what its longest text
    // needs, whatever width is set or dragged.
    GridWidthsTest() { grid->keepColumnWhole(kDuration); }

    int32_t twips(int32_t column) const {
        // The width starts at -1, so a call that does not write it reads back as -1.
        int32_t value = -1;
        grid->getColumnWidth(column, value);
        return value;
    }
    int shownWidth(int32_t column) const { return grid->horizontalHeader()->sectionSize(column); }
    // Whether the cell's text is drawn whole in its column.
    bool fitsWhole(int32_t row, int32_t column) const {
        // A cell fits whole when its text's advance in the grid font, plus the cell's text
        // margins, is no wider than the column's shown pixel width.
        const QString text = shown(row, column, Qt::DisplayRole).toString();
        return QFontMetrics(grid->font()).horizontalAdvance(text) +
                   ColumnWidths::cellTextMargins(*grid) <=
               shownWidth(column);
    }
    QPoint middleOf(int32_t row, int32_t column) const {
        // Grid row r is model row r - 1, because the header row is not a model row.
        return grid->visualRect(grid->model()->index(row - 1, column)).center();
    }
    // Asks the view for a cell's tooltip, as the mouse resting on it would.
    QString tooltipShownFor(int32_t row, int32_t column) {
        const QPoint at = middleOf(row, column);
        // A ToolTip help event sent to the viewport at the cell's middle makes the view decide on
        // a tooltip just as a resting mouse would. The tooltip's text is read back only if one
        // became visible.
        QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(grid->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

TEST_F(GridWidthsTest, FontStepsScaleEveryColumnSoThatDurationsStayWhole) {
    fillRows(3);
    grid->setCellText(1, kDuration, "     0:14:05");
    grid->setCellText(2, kDuration, " 123 04:05:06");
    ASSERT_TRUE(fitsWhole(2, kDuration));

    for (int step = 1; step <= 4; ++step) {
        const float before = grid->getFontSize();
        const int32_t nameBefore = twips(1);
        grid->setFontSize(before + 2);
        // Each step scales a column's program width by new size over old size, rounded to whole
        // twips. For example, 1600 twips at 8 points would become lround(1600 × 10 / 8) = 2000.
        EXPECT_EQ(twips(1), std::lround(nameBefore * (before + 2) / before)) << "step " << step;
        EXPECT_TRUE(fitsWhole(1, kDuration)) << "step " << step;
        EXPECT_TRUE(fitsWhole(2, kDuration)) << "step " << step;
    }
    // Column 0's width, as the program reads it, has grown past 800 twips along with the font.
    EXPECT_GT(twips(0), 800) << "the widths the program reads are the scaled ones";
}

TEST_F(GridWidthsTest, TheDurationColumnGrowsToItsLongestTextAndCannotBeDraggedNarrower) {
    fillRows(2);
    // The program asks for 300 twips, which is too narrow for the longest duration set next. The
    // view widens the column anyway, while getColumnWidth still reports 300.
    grid->setColumnWidth(kDuration, 300);
    grid->setCellText(1, kDuration, " 999 23:59:59");
    EXPECT_TRUE(fitsWhole(1, kDuration));
    EXPECT_EQ(twips(kDuration), 300) << "the width set stays what the program reads";

    // Dragging the kept-whole column down to 10 pixels does not leave its text cut.
    grid->horizontalHeader()->resizeSection(kDuration, 10);
    EXPECT_TRUE(fitsWhole(1, kDuration));
}

TEST_F(GridWidthsTest, DraggedAndFittedWidthsAreKeptInTwips) {
    fillRows(2);
    grid->setCellText(1, 1, "A rather long agent name that needs room");
    // There are 1440 twips to the inch, so two inches of pixels read back as 2880 twips.
    grid->horizontalHeader()->resizeSection(1, 2 * grid->logicalDpiX());  // two inches
    EXPECT_EQ(twips(1), 2880);

    emit grid->horizontalHeader()->sectionHandleDoubleClicked(1);
    EXPECT_TRUE(fitsWhole(1, 1));
    // The width fitted by the double-click is stored as pixels × 1440 / dpi. For example, 150 px
    // at 96 dpi gives 2250 twips.
    EXPECT_EQ(twips(1), shownWidth(1) * 1440 / grid->logicalDpiX());
}

TEST_F(GridWidthsTest, ACellCutShortShowsItsWholeTextAsATooltip) {
    fillRows(3);
    show();
    const char* longName = "Maximilian Alexander von Wolkenstein-Trostburg";
    grid->setCellText(1, 1, longName);
    grid->setCellText(2, 1, "Ann");
    // A tooltip appears only for text the cell cuts short. "Ann" fits, so its cell has none.
    EXPECT_EQ(tooltipShownFor(1, 1), QString::fromLatin1(longName));
    EXPECT_EQ(grid->toolTips().cutShortTextAt(middleOf(2, 1)), QString());
}

TEST_F(GridWidthsTest, ADurationCountingAHoldIsItalicWithTheStartOfTheHoldAsItsTooltip) {
    fillRows(3);
    show();
    const uint32_t since = 1700000000;
    // A nonzero start time marks the cell as counting a hold. Passing 0, further down, clears the
    // mark.
    grid->setCellHeldSince(1, kDuration, since);
    const QModelIndex held = grid->model()->index(0, kDuration);
    const QModelIndex other = grid->model()->index(1, kDuration);
    EXPECT_TRUE(held.data(Qt::FontRole).value<QFont>().italic());
    EXPECT_FALSE(other.data(Qt::FontRole).value<QFont>().italic());

    const std::time_t start = since;
    char expected[32];
    // localtime is used so that the expected text follows the same local time zone as the grid's
    // tooltip.
    std::strftime(expected, sizeof expected, "on hold since %H:%M:%S", std::localtime(&start));
    EXPECT_EQ(tooltipShownFor(1, kDuration), QString::fromLatin1(expected));
    EXPECT_EQ(grid->toolTips().textAt(middleOf(2, kDuration)), QString());

    grid->setCellHeldSince(1, kDuration, 0);
    EXPECT_FALSE(held.data(Qt::FontRole).value<QFont>().italic());
    EXPECT_EQ(grid->toolTips().textAt(middleOf(1, kDuration)), QString());
}

}  // namespace
