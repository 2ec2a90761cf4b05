// SPDX-License-Identifier: MIT
// The tiles in the real main window: what they show and in which order, how they fit the
// window, the keys on them, the layout file's line and what screen readers are told.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>  // complete before the modal answerer uses it
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <cstring>
#include <string>

#include "app/control_ids.h"
#include "app/dialog_template.h"
#include "app/grid/find_bar.h"
#include "app/grid/msflexgrid1.h"
#include "app/grid/shown_rows_text.h"
#include "app/grid_dimmer.h"
#include "app/tiles/tile_rows.h"
#include "app/tiles/tiles_view.h"
#include "board/agent_columns.h"
#include "support/line_ends.h"
#include "window_fixture.h"

namespace {

class TilesWindowTest : public WindowTest {
  protected:
    void open(std::vector<const char*> arguments) {
        window = makeWindow(std::move(arguments));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    CMsflexgrid1& grid() const { return *findControl<CMsflexgrid1>(*window, kIdGrid); }
    TilesView& tiles() const { return *grid().findChild<TilesView*>(); }
    void receive(const std::string& body) {
        char* block = new char[body.size() + 1];
        std::strcpy(block, body.c_str());
        window->core().handOver(block, 1003);
    }
    // `count` agents 7001 on, in ACD, READY and NOTREADY by turns.
    void receiveAgents(int count) {
        static constexpr const char* kModes[] = {"ACD", "READY", "NOTREADY"};
        for (int agent = 0; agent < count; ++agent) {
            receive("1008," + std::to_string(7001 + agent) + ",Agent " + std::to_string(agent) +
                    "," + kModes[agent % 3] + "," + std::to_string(2001 + agent) + ",0,0,IDLE,Q1");
        }
    }
    // Lets the tiles take in the rows and their size.
    void settle() {
        QTest::qWait(1);
        grid().flushPendingRepaints();
        QCoreApplication::processEvents();
    }
    // The tiles' names in their order, joined by "|".
    std::string tileNames() const {
        QStringList names;
        for (int row = 0; row < tiles().rows().rowCount(); ++row)
            names << tiles().rows().tileAt(row).name;
        return names.join('|').toStdString();
    }
    // The grid's shown ids in their order, and the tiles' ids.
    static std::string idsOf(const QAbstractItemModel& rows) {
        QStringList ids;
        for (int row = 0; row < rows.rowCount(); ++row)
            ids << rows.index(row, kColumnId).data().toString();
        return ids.join('|').toStdString();
    }
    int tileRowOf(const char* name) const {
        for (int row = 0; row < tiles().rows().rowCount(); ++row)
            if (tiles().rows().tileAt(row).name == QLatin1String(name)) return row;
        return -1;
    }

    std::unique_ptr<CBrevixDlg> window;
};

// The tiles show the rows the grid shows, in its order: sorting and hiding the logged-out
// agents act on both; a tile without a name shows the id.
TEST_F(TilesWindowTest, TilesFollowTheGridsOrderAndFilters) {
    open({"-tiles", "-colors"});
    ASSERT_TRUE(tiles().isVisible());
    EXPECT_TRUE(tiles().action()->isChecked());
    EXPECT_TRUE(window->viewOptions().isGridFitted());
    receive("1008,7001,Cy Dow,ACD,2001,0,0,IDLE,Q1");
    receive("1008,7002,Ann Lee,LOGGEDOUT,2002,0,0,IDLE,Q1");
    receive("1008,7003,Bo Li,READY,2003,0,0,IDLE,Q1");
    receive("1008,7004, ,READY,2004,0,0,IDLE,Q1");
    settle();
    EXPECT_EQ(tileNames(), "Cy Dow|Ann Lee|Bo Li|7004");

    grid().sorting().sortBy(kColumnName, Qt::DescendingOrder);
    settle();
    EXPECT_EQ(tileNames(), "Cy Dow|Bo Li|Ann Lee|7004");
    EXPECT_EQ(idsOf(tiles().rows()), idsOf(*grid().model()));

    findControl<QAbstractButton>(*window, kIdHideLoggedOut)->click();
    settle();
    EXPECT_EQ(tileNames(), "Cy Dow|Bo Li|7004");
    EXPECT_EQ(idsOf(tiles().rows()), idsOf(*grid().model()));
    const Tile tile = tiles().rows().tileAt(tileRowOf("Cy Dow"));
    EXPECT_EQ(tile.mode, "ACD");
    EXPECT_EQ(tile.duration, "0:00:00");
    EXPECT_FALSE(tile.inAlarm);

    // The duration advances with the refresh.
    clock.now += 252;
    window->core().refresh();
    settle();
    EXPECT_EQ(tiles().rows().tileAt(tileRowOf("Cy Dow")).duration, "0:04:12");
}

// A refresh repaints only the tiles' duration lines: what the screen then shows is what a
// whole repaint of the tiles shows.
TEST_F(TilesWindowTest, RefreshRepaintsTheDurationsAsAWholePaintWould) {
    workDir.write("Brevix.ini", "alarm=1:60;\ntimethreshold=13:30,-1,255,255,255|200,40,40;\n");
    open({"-tiles", "-colors"});
    receiveAgents(12);
    settle();
    QTest::qWait(50);
    for (int step = 0; step < 3; ++step) {
        clock.now += 29;  // over the threshold and into alarm on the way
        // A tile whose mode changes is painted whole.
        if (step == 1) receive("1008,7001,Agent 0,NOTREADY,2001,0,0,IDLE,Q1");
        window->core().refresh();
        tiles().flushPendingRepaints();
        QCoreApplication::processEvents();
        QTest::qWait(20);
        const QImage onScreen =
            tiles()
                .screen()
                ->grabWindow(window->winId(), tiles().viewport()->mapTo(window.get(), QPoint()).x(),
                             tiles().viewport()->mapTo(window.get(), QPoint()).y(),
                             tiles().viewport()->width(), tiles().viewport()->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        const QImage whole =
            tiles().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(onScreen.size(), whole.size());
        EXPECT_TRUE(onScreen == whole) << "step " << step;
    }
    EXPECT_TRUE(tiles().rows().tileAt(1).inAlarm);
}

// The menu item switches between tiles and rows; the grid's rows come back as they were.
TEST_F(TilesWindowTest, MenuItemSwitchesTheViewAndBack) {
    open({});
    receiveAgents(3);
    settle();
    EXPECT_FALSE(tiles().isVisible());
    EXPECT_EQ(tiles().rows().rowCount(), 0) << "hidden tiles hold no rows";
    tiles().action()->trigger();
    settle();
    EXPECT_TRUE(tiles().isVisible());
    EXPECT_EQ(tiles().rows().rowCount(), 3);
    EXPECT_EQ(tiles().geometry(), grid().viewport()->geometry());
    EXPECT_FALSE(grid().viewport()->updatesEnabled());
    tiles().action()->trigger();
    EXPECT_FALSE(tiles().isVisible());
    EXPECT_TRUE(grid().viewport()->updatesEnabled());
    EXPECT_EQ(grid().verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

struct WindowSize {
    int width;
    int height;
    bool allFit;
};

class TilesFitTest : public TilesWindowTest, public testing::WithParamInterface<WindowSize> {};

// 400 agents in a maximised window: at 1920x1080 and above every tile is shown with every
// text at 8 pt or more and the longest duration whole; at 1366x768 the tiles keep the floor
// size and the area scrolls.
TEST_P(TilesFitTest, FourHundredAgents) {
    const WindowSize size = GetParam();
    open({"-tiles"});
    // The window's inside when maximised: the screen less the task bar and the title.
    window->resize(size.width, size.height - 60);
    receiveAgents(400);
    clock.now += 100 * 3600 + 59 * 60 + 59;  // days long, to be sure
    window->core().refresh();
    settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tiles().rows().rowCount() == 400; }));
    settle();
    const TileFit& fit = tiles().fit();
    const QFont font = tiles().font();
    EXPECT_GE(font.pointSizeF(), TileFit::kSmallestPoints);
    EXPECT_EQ(fit.scrolls, !size.allFit);
    // The longest duration shown, whole, in its italic form too.
    const QString longest = QStringLiteral("! ") + tiles().rows().tileAt(0).duration;
    QFont italic = font;
    italic.setItalic(true);
    const int room = tiles().gridSize().width() - 2 * TileFit::kPadding;
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(longest), room);
    EXPECT_LE(QFontMetrics(italic).horizontalAdvance(longest), room);
    const QSize needed = TileFit::tileNeeds(font);
    EXPECT_GE(tiles().gridSize().width(), needed.width());
    EXPECT_GE(tiles().gridSize().height(), needed.height());
    const QRect last = tiles().visualRect(tiles().rows().index(399, 0));
    if (size.allFit) {
        EXPECT_TRUE(tiles().viewport()->rect().contains(last)) << last.x() << "," << last.y();
        EXPECT_FALSE(tiles().verticalScrollBar()->isVisible());
    } else {
        EXPECT_EQ(tiles().gridSize().height(), needed.height());
        EXPECT_LT(tiles().gridSize().width(), 2 * needed.width());
        EXPECT_DOUBLE_EQ(font.pointSizeF(), TileFit::kSmallestPoints);
        EXPECT_TRUE(tiles().verticalScrollBar()->isVisible());
        EXPECT_GT(tiles().verticalScrollBar()->maximum(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TilesFitTest,
                         testing::Values(WindowSize{1920, 1080, true}, WindowSize{3840, 2160, true},
                                         WindowSize{1366, 768, false}),
                         [](const testing::TestParamInfo<WindowSize>& screen) {
                             return std::to_string(screen.param.width) + "x" +
                                    std::to_string(screen.param.height);
                         });

// Arrows walk the tiles, Ctrl+C copies the selected ones as the grid copies their rows,
// Ctrl+F finds a tile and Space acknowledges the alarm of the selected one.
TEST_F(TilesWindowTest, KeysOnTiles) {
    workDir.write("Brevix.ini", "alarm=1:60;\n");
    open({"-tiles"});
    receiveAgents(20);
    clock.now += 90;
    window->core().refresh();
    settle();
    tiles().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tiles().hasFocus(); }));
    tiles().setCurrentIndex(tiles().rows().index(0, 0));
    QTest::keyClick(&tiles(), Qt::Key_Right);
    EXPECT_EQ(tiles().currentIndex().row(), 1);
    QTest::keyClick(&tiles(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(tiles().currentIndex().row(), 2);
    QTest::keyClick(&tiles(), Qt::Key_Left);
    EXPECT_EQ(tiles().currentIndex().row(), 1);
    const int columns = tiles().fit().columns;
    ASSERT_LT(columns, 19);
    QTest::keyClick(&tiles(), Qt::Key_Down);
    EXPECT_EQ(tiles().currentIndex().row(), 1 + columns);

    // Agents 7002 and 7003 (READY, in alarm since a minute) selected, then copied.
    tiles().selectionModel()->select(
        tiles().rows().index(1, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tiles().selectionModel()->select(tiles().rows().index(4, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&tiles(), Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    grid().selectionModel()->select(
        grid().model()->index(1, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid().selectionModel()->select(grid().model()->index(4, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    copySelectedRows(grid());
    EXPECT_EQ(copied.count('\n'), 3) << copied.toStdString();
    EXPECT_EQ(copied, QGuiApplication::clipboard()->text());

    QTest::keyClick(&tiles(), Qt::Key_Space);
    EXPECT_TRUE(window->core().parts().alarms.acknowledged("7002"));
    EXPECT_TRUE(window->core().parts().alarms.acknowledged("7005"));
    EXPECT_FALSE(window->core().parts().alarms.acknowledged("7001"));

    QTest::keyClick(&tiles(), Qt::Key_F, Qt::ControlModifier);
    FindBar& find = grid().findBar();
    ASSERT_TRUE(find.isVisible());
    QTest::keyClicks(find.edit(), "Agent 3");
    EXPECT_EQ(tiles().currentIndex().row(), 3);
    EXPECT_EQ(tiles().selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(find.countText(), "1 of 1");
    QTest::keyClick(find.edit(), Qt::Key_Escape);
    EXPECT_TRUE(tiles().hasFocus());
    EXPECT_FALSE(find.isVisible());
}

// Save writes view=tiles; only while the tiles show; -restore shows them again, and a file
// without the line leaves the grid's rows.
TEST_F(TilesWindowTest, LayoutFileKeepsTheView) {
    open({});
    window->core().layout().saveTableConfig();
    EXPECT_EQ(workDir.read("BrevixTable.cfg").find("view="), std::string::npos);
    auto restored = makeWindow({"-restore"});
    EXPECT_FALSE(restored->viewOptions().areTilesShown());

    window->viewOptions().setTilesShown(true);
    window->core().layout().saveTableConfig();
    const std::string saved = workDir.read("BrevixTable.cfg");
    EXPECT_NE(saved.find(withLineEnds("\nview=tiles;\n")), std::string::npos) << saved;
    restored = makeWindow({"-restore"});
    EXPECT_TRUE(restored->viewOptions().areTilesShown());
    EXPECT_FALSE(makeWindow({})->viewOptions().areTilesShown());
}

// Screen readers find a list named "agent tiles" whose items read as one text each.
TEST_F(TilesWindowTest, ScreenReadersReadEachTileAsOneItem) {
    workDir.write("Brevix.ini", "alarm=13:60;\n");
    open({"-tiles"});
    receive("1008,7001,Ann Lee,ACD,2001,0,0,IDLE,Q1");
    receive("1008,7002,Bo Li,READY,2002,0,0,IDLE,Q1");
    clock.now += 252;
    window->core().refresh();
    settle();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&tiles());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), "agent tiles");
    ASSERT_EQ(list->childCount(), 2);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), "Ann Lee, ACD, 0:04:12, in alarm");
    EXPECT_EQ(list->child(1)->text(QAccessible::Name), "Bo Li, READY, 0:04:12");
    EXPECT_EQ(list->child(1)->role(), QAccessible::ListItem);
    EXPECT_EQ(list->child(1)->parent(), list);
    EXPECT_EQ(list->indexOfChild(list->child(1)), 1);
    // The list stands beside the grid's table for readers, as the find box does.
    QAccessibleInterface* parent = list->parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_GE(parent->indexOfChild(list), 0);
}

// While the board may be stale, the veil lies over the tiles as over the rows.
TEST_F(TilesWindowTest, StaleVeilCoversTheTiles) {
    open({"-tiles"});
    receiveAgents(3);
    settle();
    auto* veil = grid().findChild<GridDimmer*>();
    ASSERT_NE(veil, nullptr);
    veil->setDimmed(true);
    EXPECT_TRUE(veil->isVisible());
    EXPECT_TRUE(veil->geometry().contains(tiles().geometry()));
    // Over the tiles, not under them: the veil comes later among the grid's children.
    const QObjectList children = grid().children();
    EXPECT_GT(children.indexOf(veil), children.indexOf(&tiles()));
    // Tiles shown while the veil is up stay under it.
    window->viewOptions().setTilesShown(false);
    window->viewOptions().setTilesShown(true);
    EXPECT_GT(grid().children().indexOf(veil), grid().children().indexOf(&tiles()));
}

}  // namespace
