// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include "app/about_dlg.h"
#include "app/control_ids.h"
#include "app/dialog_template.h"
#include "app/grid/msflexgrid1.h"
#include "app/grid_steps.h"
#include "support/line_ends.h"
#include "window_fixture.h"

namespace {

class GridFitTest : public WindowTest {
  protected:
    // Finds the window's grid control by its control id.
    static CMsflexgrid1& gridOf(CBrevixDlg& window) {
        return *findControl<CMsflexgrid1>(window, kIdGrid);
    }
    static QAction* fitAction(CBrevixDlg& window) {
        // Finds the action by its menu text. A null return means the window has no such action.
        for (QAction* action : window.actions())
            if (action->text() == "Fit grid to window") return action;
        return nullptr;
    }
    static int columnsWidth(CMsflexgrid1& grid) {
        int sum = 0;
        for (int column = 0; column < grid.getColumnCount(); ++column)
            sum += grid.horizontalHeader()->sectionSize(column);
        return sum;
    }
};

// Passing "-fit" on the command line starts the window with the grid fitted and the menu item
// checked. The grid then follows each resize.
TEST_F(GridFitTest, WithFitTheGridFillsTheWindowAndFollowsItsSize) {
    auto window = makeWindow({"-fit"});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    CMsflexgrid1& grid = gridOf(*window);
    const QPoint topLeft = grid.pos();
    ASSERT_NE(fitAction(*window), nullptr);
    EXPECT_TRUE(fitAction(*window)->isChecked());
    EXPECT_TRUE(window->viewOptions().isGridFitted());

    window->resize(1400, 1000);
    // Lets the resize's layout run before the geometry is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.pos(), topLeft) << "the grid keeps its place below the status line";
    const int rightGap = window->width() - grid.geometry().right() - 1;
    const int bottomGap = window->height() - grid.geometry().bottom() - 1;
    EXPECT_GE(rightGap, 0);
    EXPECT_LE(rightGap, 10);
    EXPECT_GE(bottomGap, 0);
    EXPECT_LE(bottomGap, 15);
    const int shared = columnsWidth(grid);
    EXPECT_LE(shared, grid.viewport()->width());
    // The columns share the viewport's width. The total may fall short by at most one pixel per
    // column, lost to rounding.
    EXPECT_GE(shared, grid.viewport()->width() - grid.getColumnCount())
        << "columns share the width";

    // A fitted window cannot be made smaller than its minimum size, which stays above 500 pixels
    // wide.
    window->resize(100, 100);
    EXPECT_GE(window->width(), window->minimumWidth());
    EXPECT_GT(window->minimumWidth(), 500) << "no smaller than the template";
}

TEST_F(GridFitTest, SizeStepsDoNothingWhileFittedAndTheGridComesBackWhenTurnedOff) {
    auto window = makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    CMsflexgrid1& grid = gridOf(*window);
    const QSize before = grid.size();
    EXPECT_FALSE(fitAction(*window)->isChecked());

    fitAction(*window)->trigger();
    // Turning fit on from the menu also turns on the state counters.
    EXPECT_TRUE(window->viewOptions().areStateCountersShown()) << "the menu's fit shows them";
    window->resize(1300, 900);
    const QSize fitted = grid.size();
    EXPECT_GT(fitted.width(), before.width());
    // While the grid is fitted, the size steps leave it as it is.
    applyGridStep(grid, GridStep::HeightPlus);
    applyGridStep(grid, GridStep::WidthMinus);
    EXPECT_EQ(grid.size(), fitted);
    CAboutDlg about(window.get());
    EXPECT_FALSE(findControl<QPushButton>(about, kIdHeightPlus)->toolTip().isEmpty());

    fitAction(*window)->trigger();
    EXPECT_FALSE(window->viewOptions().isGridFitted());
    EXPECT_FALSE(window->viewOptions().areStateCountersShown()) << "as they were before";
    // Turning fit off brings back the grid's earlier size and the earlier state counter setting,
    // and removes the window's minimum size.
    EXPECT_EQ(grid.size(), before);
    EXPECT_EQ(window->minimumSize(), QSize(0, 0));
}

TEST_F(GridFitTest, SaveRecordsTheFittedGridAndRestoreFitsIt) {
    auto window = makeWindow({"-fit"});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->resize(1200, 800);
    window->core().layout().saveTableConfig();
    const std::string saved = workDir.read("BrevixTable.cfg");
    const QSize fitted = gridOf(*window).size();
    // The saved tablesize is the fitted grid's pixel size, in the form "width,height;".
    EXPECT_NE(saved.find("tablesize=" + std::to_string(fitted.width()) + "," +
                         std::to_string(fitted.height()) + ";"),
              std::string::npos)
        << saved;
    // withLineEnds gives the line ends the saved file uses, so the search matches whole lines.
    // statecounters must come last, just before the end marker.
    EXPECT_NE(saved.find(withLineEnds("\nfitgrid=1;\n")), std::string::npos) << saved;
    EXPECT_NE(saved.find(withLineEnds("\nstatecounters=1;\n\n# End Of File\n")), std::string::npos)
        << saved;

    auto restored = makeWindow({"-restore"});
    // "-restore" reads the saved file back, fitting the grid and showing the counters again.
    EXPECT_TRUE(restored->viewOptions().isGridFitted());
    EXPECT_TRUE(restored->viewOptions().areStateCountersShown());
}

}  // namespace
