// SPDX-License-Identifier: MIT
// The state counters strip in the real main window: where it shows, what it says and how
// the context menu, the fitted grid and the layout file turn it on and off.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QFontMetrics>
#include <QTest>
#include <algorithm>
#include <string>

#include "app/control_ids.h"
#include "app/dialog_template.h"
#include "app/grid/msflexgrid1.h"
#include "app/grid/pending_paints.h"
#include "app/grid/state_counters_strip.h"
#include "board/agent_columns.h"
#include "support/line_ends.h"
#include "window_fixture.h"

namespace {

class StateCountersWindowTest : public WindowTest {
  protected:
    static CMsflexgrid1& gridOf(CBrevixDlg& window) {
        return *findControl<CMsflexgrid1>(window, kIdGrid);
    }
    static StateCountersStrip& stripOf(CBrevixDlg& window) {
        return *gridOf(window).findChild<StateCountersStrip*>();
    }
    static QAction* action(CBrevixDlg& window, const char* text) {
        for (QAction* item : window.actions())
            if (item->text() == QLatin1String(text)) return item;
        return nullptr;
    }
    void receive(CBrevixDlg& window, const char* body) {
        BoardParts& core = window.core().parts();
        const int32_t index = core.table.update_agentTbl(body);
        ASSERT_GE(index, 0) << body;
        core.rows.placeAgentRow(core.table.record(index));
    }
    static QString readerText(QWidget& widget) {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&widget);
        const QAccessibleTextInterface* text = reader->textInterface();
        if (text == nullptr) return {};
        return reader->text(QAccessible::Name) + QLatin1String(": ") +
               text->text(0, text->characterCount());
    }
};

TEST_F(StateCountersWindowTest, ContextItemShowsTheStripUnderTheRowsWithChipsAndTotals) {
    auto window = makeWindow({"-colors"});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    CMsflexgrid1& grid = gridOf(*window);
    StateCountersStrip& strip = stripOf(*window);
    EXPECT_FALSE(strip.isVisible());
    const int rowsHeightBefore = grid.viewport()->height();

    clock.now = 1000;
    receive(*window, "7001,Ann Lee,ACD,2001,0,0,ACD,Q1");
    receive(*window, "7002,Bob Ray,LOGGEDOUT,2002,0,0,IDLE,Q1");
    clock.now = 1100;
    receive(*window, "7003,Cy Dow,ACD,2003,0,0,ACD,Q1");
    clock.now = 1845;
    window->core().refresh();

    QAction* item = action(*window, "State counters");
    ASSERT_NE(item, nullptr);
    item->trigger();
    paintPendingChanges(grid);
    EXPECT_TRUE(strip.isVisible());
    EXPECT_EQ(grid.viewport()->height(), rowsHeightBefore - strip.height());
    EXPECT_EQ(strip.geometry().top(), grid.viewport()->geometry().bottom() + 1);
    EXPECT_EQ(strip.text(), QString::fromUtf8("ACD 2 \u00B7 0:14:05, LOGGEDOUT 1 \u00B7 0:14:05, "
                                              "visible 3, all 3, logged out 1"));
    EXPECT_EQ(readerText(strip), "state counters: " + strip.text());

    // Every placement counts again; the strip shows the count once it is painted. The times
    // are the ones the grid shows, which advance at each refresh.
    clock.now = 1900;
    receive(*window, "7003,Cy Dow,READY,2003,0,0,IDLE,Q1");
    paintPendingChanges(grid);
    EXPECT_TRUE(readerText(strip).startsWith(
        "state counters: READY 1 \u00B7 0:00:00, ACD 1 \u00B7 0:14:05, "))
        << readerText(strip).toStdString();

    item->trigger();
    EXPECT_FALSE(strip.isVisible());
    EXPECT_EQ(grid.viewport()->height(), rowsHeightBefore);
}

TEST_F(StateCountersWindowTest, AFittedGridShowsThemAndUnfittingBringsBackTheChoice) {
    auto window = makeWindow({"-fit"});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(window->viewOptions().areStateCountersShown());
    EXPECT_TRUE(stripOf(*window).isVisible());
    window->viewOptions().setStateCountersShown(false);
    EXPECT_FALSE(action(*window, "State counters")->isChecked());
    window->viewOptions().setGridFitted(false);
    EXPECT_FALSE(window->viewOptions().areStateCountersShown());
    window->viewOptions().setGridFitted(true);
    EXPECT_TRUE(window->viewOptions().areStateCountersShown());
    window->viewOptions().setGridFitted(false);
    EXPECT_FALSE(window->viewOptions().areStateCountersShown());
}

TEST_F(StateCountersWindowTest, SaveAndRestoreKeepTheStripAndTheSortedColumn) {
    auto window = makeWindow();
    window->viewOptions().setStateCountersShown(true);
    window->viewOptions().setShownSort(kColumnDuration, true);
    window->core().layout().saveTableConfig();
    const std::string saved = workDir.read("BrevixTable.cfg");
    EXPECT_NE(saved.find(withLineEnds("\nstatecounters=1;\n")), std::string::npos) << saved;
    EXPECT_NE(saved.find(withLineEnds("\nsortcolumn=3,1;\n")), std::string::npos) << saved;

    auto restored = makeWindow({"-restore"});
    EXPECT_TRUE(restored->viewOptions().areStateCountersShown());
    EXPECT_EQ(gridOf(*restored).sorting().column(), kColumnDuration);
    EXPECT_EQ(gridOf(*restored).sorting().order(), Qt::DescendingOrder);
    restored->viewOptions().setShownSort(7, false);  // no such column: nothing changes
    EXPECT_EQ(gridOf(*restored).sorting().column(), kColumnDuration);
}

// Chips that find no room on one line go on to the next, so the last of many modes is
// still there to be chosen in a grid too narrow for them on one line; the rows give up the
// strip's new height.
TEST_F(StateCountersWindowTest, ChipsWithoutRoomOnOneLineGoOnToTheNextAndCanBeChosen) {
    auto window = makeWindow({"-colors"});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    CMsflexgrid1& grid = gridOf(*window);
    StateCountersStrip& strip = stripOf(*window);
    const char* const modes[] = {"READY",      "NOTREADY", "ACWIB", "ACWOB", "OUTBOUND-NR",
                                 "INBOUND-NR", "AUX6",     "AUX7",  "ACD",   "LOGGEDOUT"};
    int agent = 7000;
    for (const char* mode : modes) {
        const std::string id = std::to_string(++agent);
        const std::string body = id + ",Agent " + id + "," + mode + ",2000,0,0,IDLE,Q1";
        receive(*window, body.c_str());
    }
    window->core().refresh();
    // The grid's width comes from the strip's own font, not from the template, whose pixels
    // follow the dialog font (narrower under Wine than the Linux stand-in for it): as wide as
    // the totals, half the chips and the widest chip, it is too narrow for one line and wide
    // enough for every chip on two. A chip is judged by its widest figures and given room
    // over for its padding and gap.
    const QFontMetrics metrics = strip.fontMetrics();
    int chipsWidth = 0;
    int widestChip = 0;
    for (const char* mode : modes) {
        const QString widest = QLatin1String(mode) + QString::fromUtf8(" 000 \u00B7 00:00:00");
        const int chip = metrics.horizontalAdvance(widest) + 20;
        chipsWidth += chip;
        widestChip = std::max(widestChip, chip);
    }
    const QString totals = strip.text().section(QStringLiteral(", "), -3);
    const int stripWidth = metrics.horizontalAdvance(totals) + chipsWidth / 2 + widestChip + 20;
    grid.resize(stripWidth + 2 * grid.frameWidth(), grid.height());
    const int rowsHeightBefore = grid.viewport()->height();
    action(*window, "State counters")->trigger();
    paintPendingChanges(grid);
    const int oneLine = strip.fontMetrics().height() + 8;
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip.height() > oneLine; }))
        << "one line " << oneLine << ", the strip " << strip.height();
    EXPECT_GE(strip.width(), stripWidth);
    EXPECT_EQ(grid.viewport()->height(), rowsHeightBefore - strip.height());
    EXPECT_EQ(strip.geometry().top(), grid.viewport()->geometry().bottom() + 1);

    // The last chip is painted: the arrow keys reach it and Enter chooses it.
    strip.grab();  // painted: the keys go from chip to chip among those painted
    strip.setFocus();
    for (std::size_t press = 0; press < std::size(modes); ++press)
        QTest::keyClick(&strip, Qt::Key_Right);
    QTest::keyClick(&strip, Qt::Key_Return);
    window->core().refresh();
    ASSERT_EQ(grid.model()->rowCount(), 1);
    EXPECT_EQ(grid.model()->index(0, kColumnMode).data().toString().toStdString(), "LOGGEDOUT");
}

}  // namespace
