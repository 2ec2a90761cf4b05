// SPDX-License-Identifier: MIT
// The queue panel and the chosen count's filter in the real main window: what the panel
// shows, where, how it sorts, what a chosen count leaves in the grid, and the layout lines.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "app/count_filter_bar.h"
#include "app/dialog_template.h"
#include "app/grid/find_bar.h"
#include "app/grid/msflexgrid1.h"
#include "app/grid/state_counters_strip.h"
#include "app/queue_panel.h"
#include "app/queue_panel_model.h"
#include "board/agent_columns.h"
#include "support/line_ends.h"
#include "window_fixture.h"

namespace {

class QueuePanelWindowTest : public WindowTest {
  protected:
    // Finds the grid by its control id and dereferences it at once, so a window without that
    // control fails here.
    static CMsflexgrid1& gridOf(CBrevixDlg& window) {
        return *findControl<CMsflexgrid1>(window, kIdGrid);
    }
    // Matches an action by its whole text; a missing one gives nullptr, which the tests check
    // before they depend on it.
    static QAction* action(CBrevixDlg& window, const char* text) {
        for (QAction* item : window.actions())
            if (item->text() == QLatin1String(text)) return item;
        return nullptr;
    }
    // Parses one agent message into the table and places that agent's row; a negative index means
    // the message was refused, and the test stops and names the message.
    void receive(CBrevixDlg& window, const char* body) {
        BoardParts& core = window.core().parts();
        const int32_t index = core.table.update_agentTbl(body);
        ASSERT_GE(index, 0) << body;
        core.rows.placeAgentRow(core.table.record(index));
    }
    // A small floor: Sales has four agents (one logged out), Support two, PreSales one.
    void receiveFloor(CBrevixDlg& window) {
        // The clock moves between the groups so that durations differ: agents received at 1000 and
        // shown at the refresh at 1300 read 0:05:00, that is 300 seconds.
        clock.now = 1000;
        // Ann Lee is in two queues, so she counts in both Sales and Support.
        receive(window, "7001,Ann Lee,READY,2001,0,0,IDLE,Sales|Support");
        receive(window, "7002,Bob Ray,ACD,2002,0,0,ACDCALL,Sales");
        receive(window, "7003,Cy Dow,LOGGEDOUT,2003,0,0,IDLE,Sales");
        clock.now = 1100;
        receive(window, "7004,Di Fox,ACWIB,2004,0,0,IDLE,PreSales");
        receive(window, "7005,Ed Gu,AUX7,2005,0,0,IDLE,Support");
        receive(window, "7006,Flo Hu,OUTBOUND-NR,2006,0,0,BUSY,Sales");
        clock.now = 1300;
        window.core().refresh();
    }
    static QueuePanel& panelOf(CBrevixDlg& window) { return window.core().queueView().panel(); }
    // The panel's rows as shown, top down, each cell's text joined by '|'.
    static std::vector<std::string> panelRows(QueuePanel& panel) {
        std::vector<std::string> rows;
        const QAbstractItemModel& model = *panel.model();
        for (int row = 0; row < model.rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model.columnCount(); ++column)
                cells << model.index(row, column).data().toString();
            rows.push_back(cells.join(QLatin1Char('|')).toStdString());
        }
        return rows;
    }
    // Sorted, so comparisons hold whatever order the grid shows its rows in.
    static std::vector<std::string> shownIds(CMsflexgrid1& grid) {
        std::vector<std::string> ids;
        for (int row = 0; row < grid.model()->rowCount(); ++row)
            ids.push_back(grid.model()->index(row, kColumnId).data().toString().toStdString());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // A click on the panel's cell of `queue` in `column`.
    static void clickCount(QueuePanel& panel, const char* queue, int column) {
        const QAbstractItemModel& model = *panel.model();
        for (int row = 0; row < model.rowCount(); ++row) {
            // The queue's name in column 0 must match as a whole, so "Sales" never picks the
            // PreSales row.
            if (model.index(row, 0).data().toString() != QLatin1String(queue)) continue;
            const QRect cell = panel.visualRect(model.index(row, column));
            QTest::mouseClick(panel.viewport(), Qt::LeftButton, {}, cell.center());
            return;
        }
        // Reached only when no row carries the queue's name, which fails the test without stopping
        // it.
        ADD_FAILURE() << "no row for " << queue;
    }
};

TEST_F(QueuePanelWindowTest, ContextItemShowsTheFiguresBelowOrBesideTheRows) {
    auto window = makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    CMsflexgrid1& grid = gridOf(*window);
    QueuePanel& panel = panelOf(*window);
    receiveFloor(*window);
    const QRect rowsBefore = grid.viewport()->geometry();
    // The panel starts hidden, and its two menu items below stay hidden until it is shown.
    EXPECT_FALSE(panel.isVisible());

    QAction* item = action(*window, "Queues");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(action(*window, "Queues beside the grid")->isVisible());
    EXPECT_FALSE(action(*window, "Sort queues by")->isVisible());
    item->trigger();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_TRUE(action(*window, "Queues beside the grid")->isVisible());
    // Sales shows 3, not 4, because Cy Dow is logged out; the rows come in order of their names.
    EXPECT_EQ(panelRows(panel),
              (std::vector<std::string>{"PreSales|1|0|0|1|0||",
                                        "Sales|3|1|2|0|0|Ann Lee 0:05:00|Bob Ray 0:05:00",
                                        "Support|2|1|0|0|1|Ann Lee 0:05:00|"}));
    auto rowsInWindow = [&] {
        return QRect(grid.viewport()->mapTo(window.get(), QPoint(0, 0)), grid.viewport()->size());
    };
    // Below the grid, the panel starts one pixel under the rows' last pixel, and the rows lose
    // exactly the panel's height.
    EXPECT_EQ(panel.geometry().top(), rowsInWindow().bottom() + 1);
    EXPECT_EQ(grid.viewport()->height(), rowsBefore.height() - panel.height());

    action(*window, "Queues beside the grid")->trigger();
    // Beside the grid, the panel ends one pixel before the rows start, and the rows get their full
    // height back while they lose the panel's width.
    EXPECT_EQ(panel.geometry().right() + 1, rowsInWindow().left());
    EXPECT_EQ(grid.viewport()->width(), rowsBefore.width() - panel.width());
    EXPECT_EQ(grid.viewport()->height(), rowsBefore.height());

    // Counted afresh at each refresh; hidden logged-out agents are not counted.
    clock.now = 1400;
    // Di Fox turns READY at 1400, the same moment as the refresh, so his duration reads 0:00:00.
    receive(*window, "7004,Di Fox,READY,2004,0,0,IDLE,PreSales");
    window->core().checkBoxClicked(LayoutCheckBox::HideLoggedOut, true);
    window->core().refresh();
    // PreSales is still row 0, as the rows are in order of their names.
    EXPECT_EQ(panelRows(panel)[0], "PreSales|1|1|0|0|0|Di Fox 0:00:00|");

    item->trigger();
    EXPECT_FALSE(panel.isVisible());
    // The scroll bar the narrower rows needed goes with the next layout.
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid.viewport()->geometry() == rowsBefore; }))
        << grid.viewport()->height() << " " << rowsBefore.height();
}

TEST_F(QueuePanelWindowTest, SortsByAnyColumnFromTheHeaderOrTheMenuAndReadsAsATable) {
    auto window = makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QueuePanel& panel = panelOf(*window);
    receiveFloor(*window);
    action(*window, "Queues")->trigger();
    auto firstColumn = [&] {
        std::vector<std::string> names;
        for (const std::string& row : panelRows(panel))
            names.push_back(row.substr(0, row.find('|')));
        return names;
    };
    QAction* sortMenu = action(*window, "Sort queues by");
    ASSERT_NE(sortMenu, nullptr);
    // The sort menu's actions are taken by the model's column constant, so their order follows the
    // columns.
    QAction* byLoggedIn = sortMenu->menu()->actions().at(QueuePanelModel::kLoggedIn);
    byLoggedIn->trigger();
    // Ascending by logged-in agents: PreSales 1, Support 2, Sales 3; the second trigger turns the
    // order round and leaves the item checked.
    EXPECT_EQ(firstColumn(), (std::vector<std::string>{"PreSales", "Support", "Sales"}));
    byLoggedIn->trigger();
    EXPECT_EQ(firstColumn(), (std::vector<std::string>{"Sales", "Support", "PreSales"}));
    EXPECT_TRUE(byLoggedIn->isChecked());

    const QHeaderView& header = *panel.horizontalHeader();
    // A click on the first header section sorts by queue name.
    QTest::mouseClick(panel.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(header.sectionViewportPosition(0) + 5, header.height() / 2));
    EXPECT_EQ(firstColumn(), (std::vector<std::string>{"PreSales", "Sales", "Support"}));

    // A screen reader must see the panel as a table named "queues", with column descriptions and
    // cell texts.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&panel);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::Table);
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("queues"));
    QAccessibleTableInterface* table = reader->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columnDescription(0), QStringLiteral("Queue"));
    EXPECT_EQ(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("PreSales"));
}

// A chosen count leaves as many rows as it counted; Escape and the chip's button clear it,
// and the queue filter box keeps its own match beside it.
TEST_F(QueuePanelWindowTest, AChosenCountLeavesItsAgentsUntilCleared) {
    auto window = makeWindow({"-colors"});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    CMsflexgrid1& grid = gridOf(*window);
    QueuePanel& panel = panelOf(*window);
    CountFilterBar& bar = window->core().queueView().filterBar();
    receiveFloor(*window);
    action(*window, "Queues")->trigger();
    const std::vector<std::string> everyone = shownIds(grid);

    // Sales' on-call count leaves Bob Ray (ACD) and Flo Hu (OUTBOUND-NR); Ann Lee, who is READY,
    // drops out.
    clickCount(panel, "Sales", QueuePanelModel::kOnCall);
    EXPECT_EQ(shownIds(grid), (std::vector<std::string>{"7002", "7006"}));
    EXPECT_TRUE(bar.isVisible());
    // The filter bar sits directly above the grid's header.
    EXPECT_EQ(bar.geometry().bottom() + 1, grid.horizontalHeader()->geometry().top());
    EXPECT_EQ(bar.text(), "Only Sales, on a call; the counts are of the agents shown");
    // The panel now counts what is shown.
    EXPECT_EQ(panelRows(panel), (std::vector<std::string>{"Sales|2|0|2|0|0||Bob Ray 0:05:00"}));

    // Escape in the find box closes the box first; the next Escape clears the filter.
    grid.findBar().open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.findBar().isVisible(); }));
    // The key goes to the focused find box, so this Escape closes only the box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(grid.findBar().isVisible());
    EXPECT_TRUE(bar.isVisible());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(shownIds(grid), everyone);
    // No modal may appear: Escape clears the filter rather than asking to close the window.
    EXPECT_TRUE(modals.shown.empty()) << "Escape asked to exit while a filter was in force";

    // Enter on the current cell chooses too; "Sales" is a whole name, not part of "PreSales".
    panel.setFocus();
    // Row 1 is Sales, between PreSales and Support; Return on the queue cell chooses all of Sales,
    // logged-out Cy Dow included, as nothing hides him here.
    panel.setCurrentIndex(panel.model()->index(1, QueuePanelModel::kQueue));
    QTest::keyClick(&panel, Qt::Key_Return);
    EXPECT_EQ(shownIds(grid), (std::vector<std::string>{"7001", "7002", "7003", "7006"}));
    // The box's part-of-a-text match applies as well.
    findControl<QLineEdit>(*window, kIdQueueFilterBox)->setText(QStringLiteral("Sup"));
    window->core().refresh();
    // The text "Sup" together with the chosen Sales leaves only Ann Lee, who is in both queues.
    EXPECT_EQ(shownIds(grid), (std::vector<std::string>{"7001"}));
    // The chip's button clears the chosen count, but the box keeps "Sup", so Support's Ann Lee and
    // Ed Gu stay.
    bar.findChild<QToolButton*>()->click();
    window->core().refresh();
    EXPECT_EQ(shownIds(grid), (std::vector<std::string>{"7001", "7005"}));
}

TEST_F(QueuePanelWindowTest, AStateChipChosenLeavesTheRowsItCounted) {
    auto window = makeWindow({"-fit"});  // wide enough for every chip
    window->resize(1600, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    CMsflexgrid1& grid = gridOf(*window);
    receiveFloor(*window);
    // A second ACD agent, so the ACD chip counts 2.
    receive(*window, "7007,Gil Ive,ACD,2007,0,0,ACDCALL,Support");
    StateCountersStrip& strip = *grid.findChild<StateCountersStrip*>();
    // Waits until the strip has counted the new agent before any chip is chosen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip.text().contains(QLatin1String("ACD 2")); }));
    strip.repaint();  // the chips' places are known once painted

    // The chips are READY, ACWIB, OUTBOUND-NR, AUX7, ACD, LOGGEDOUT: Right four times is ACD.
    strip.setFocus();
    for (int step = 0; step < 4; ++step) QTest::keyClick(&strip, Qt::Key_Right);
    QTest::keyClick(&strip, Qt::Key_Return);
    EXPECT_EQ(shownIds(grid), (std::vector<std::string>{"7002", "7007"}));
    // The strip counts what is shown, and says by which count.
    EXPECT_TRUE(strip.text().endsWith(QLatin1String("ACD: visible 2, all 7, logged out 1")))
        << strip.text().toStdString();
    // Escape clears the chip, and all seven agents come back.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(grid.model()->rowCount(), 7);
    EXPECT_TRUE(strip.text().endsWith(QLatin1String(", visible 7, all 7, logged out 1")));

    // A click at x 8 lands on the first chip, READY, which leaves only Ann Lee.
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(8, strip.height() / 2));
    EXPECT_EQ(shownIds(grid), (std::vector<std::string>{"7001"}));
}

TEST_F(QueuePanelWindowTest, LayoutKeepsThePanelItsSortAndTheChosenCountOnlyWhenInUse) {
    {
        auto window = makeWindow();
        window->core().layout().saveTableConfig();
        const std::string plain = workDir.read("BrevixTable.cfg");
        // With the panel and the filter unused, neither line is written.
        EXPECT_EQ(plain.find("queuepanel"), std::string::npos) << plain;
        EXPECT_EQ(plain.find("chipfilter"), std::string::npos) << plain;

        action(*window, "Queues")->trigger();
        action(*window, "Queues beside the grid")->trigger();
        panelOf(*window).sortByColumn(QueuePanelModel::kReady, Qt::DescendingOrder);
        CountFilter filter;
        // Two queues joined by a semicolon, kept as one text through saving and restoring.
        filter.queue.assign("Sales;Night");
        filter.state = CountFilter::State::NotReady;
        window->core().queueView().filterBar().choose(filter);
        window->core().layout().saveTableConfig();
    }
    // Read after the first window is gone, from the file its last save wrote.
    const std::string saved = workDir.read("BrevixTable.cfg");
    // Searched with a newline on each side, so it must be a whole line of the file.
    EXPECT_NE(saved.find(withLineEnds("\nqueuepanel=1,1,2,1;\n")), std::string::npos) << saved;
    EXPECT_NE(saved.find(withLineEnds("\nchipfilter=notready,Sales;Night;\n")), std::string::npos)
        << saved;

    // Starts a new window from the saved layout, which must bring back the panel's place, its sort
    // and the chosen count.
    auto restored = makeWindow({"-restore"});
    const QueuePanelLayout layout = restored->core().queueView().queuePanelLayout();
    EXPECT_TRUE(layout.shown);
    EXPECT_TRUE(layout.beside);
    EXPECT_EQ(layout.sortColumn, QueuePanelModel::kReady);
    EXPECT_TRUE(layout.descending);
    const CountFilter& filter = restored->core().queueView().filterBar().filter();
    EXPECT_STREQ(filter.queue.c_str(), "Sales;Night");
    EXPECT_EQ(filter.state, CountFilter::State::NotReady);
}

}  // namespace
