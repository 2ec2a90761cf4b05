// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>  // complete before the modal answerer uses it
#include <QTableView>
#include <QTest>
#include <cstring>
#include <string>

#include "app/agent_day_window.h"
#include "app/control_ids.h"
#include "app/day_timeline_bar.h"
#include "app/day_totals_json.h"
#include "app/day_totals_window.h"
#include "app/dialog_template.h"
#include "app/grid/msflexgrid1.h"
#include "app/tiles/tile_rows.h"
#include "app/tiles/tiles_view.h"
#include "board/agent_record.h"
#include "history/history_test_store.h"
#include "history/sqlite_history_store.h"
#include "window_fixture.h"

namespace {

// How long, in milliseconds, each QTest::qWaitFor below keeps polling before it gives up and its
// check fails.
constexpr int kWaitMs = 20000;

// Returns the first of the window's own actions whose text matches exactly, or nullptr; a null
// result is how the tests see that an entry is not offered.
QAction* actionNamed(const QWidget& window, const char* text) {
    for (QAction* action : window.actions()) {
        if (action->text() == QLatin1String(text)) return action;
    }
    return nullptr;
}

class HistoryWindow : public WindowTest {
  protected:
    // Copies the text with its terminator into a fresh block and hands it to the board's core
    // under 1003; the test keeps no pointer to the block afterwards.
    static void receive(CBrevixDlg& window, const char* body) {
        char* block = new char[std::strlen(body) + 1];
        std::strcpy(block, body);
        window.core().handOver(block, 1003);
    }
    static QString statusLine(const CBrevixDlg& window) {
        return findControl<QLineEdit>(window, kIdStatusLine)->text();
    }
    // Shown, with Ann and Bo on the board sorted by id from the top down (Bo first), and an
    // empty host box: a press of Start says so in a box.
    std::unique_ptr<CBrevixDlg> boardOfTwo(std::vector<const char*> arguments) {
        // The "1003,ok" message comes before the agents. The descending sort on column 0 makes row
        // 0 Bo's (7002) and row 1 Ann's (7001), which the Enter and double-click checks rely on.
        auto window = makeWindow(std::move(arguments));
        receive(*window, "1003,ok");
        receive(*window, "1008,7001,Ann Lee,ACD,2001,0,0,ACDCALL,Q1");
        receive(*window, "1008,7002,Bo Li,READY,2002,0,0,IDLE,Q1");
        window->linkWindow().writeBox(ConnectBox::Host, "");
        grid(*window).sorting().sortBy(0, Qt::DescendingOrder);
        window->show();
        return window;
    }
    static CMsflexgrid1& grid(const CBrevixDlg& window) {
        return *findControl<CMsflexgrid1>(window, kIdGrid);
    }
    static void pressEnterOnShownRow(QAbstractItemView& view, int row) {
        // Focus first, so that the key goes to the view and not to a button of the window.
        view.setFocus();
        view.setCurrentIndex(view.model()->index(row, 0));
        QTest::keyClick(&view, Qt::Key_Return);
    }
    static void doubleClickShownRow(QAbstractItemView& view, int row) {
        // visualRect gives viewport coordinates, so every mouse event below is sent to the
        // viewport, not to the view.
        const QRect place = view.visualRect(view.model()->index(row, 0));
        // As a window system sends it: the second press comes as a double-click.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, place.center());
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, place.center());
    }
    // The ids of the agents whose day is open (the record may not have their names yet).
    static QStringList agentDaysOpen(const CBrevixDlg& window) {
        QStringList ids;
        // For the title "Agent day - 7001 Ann Lee" the space-separated sections are 0 "Agent", 1
        // "day", 2 "-", 3 "7001", so only the id is kept.
        for (const AgentDayWindow* day : window.findChildren<AgentDayWindow*>())
            ids << day->windowTitle().section(QLatin1Char(' '), 3, 3);
        return ids;
    }
};

TEST_F(HistoryWindow, KeepsEveryAppliedMessageAndShowsTheDayTotals) {
    {
        // The inner scope closes the window before the record file is read at the end.
        auto window = makeWindow({"-history"});
        receive(*window, "1003,ok");
        receive(*window, "1008,7001,Ann Lee,ACD,2001,0,0,ACDCALL,Q1");
        receive(*window, "1008,7002,Bo Li,READY,2002,0,0,IDLE,Q1;Q2");
        receive(*window, "1008,7001,Ann Lee,ACWIB,2001,0,0,IDLE,Q1");

        QAction* entry = actionNamed(*window, "Day totals");
        ASSERT_NE(entry, nullptr);
        // After the board's own commands, before About.
        const QList<QAction*> actions = window->actions();
        EXPECT_LT(actions.indexOf(actionNamed(*window, "Export CSV...")), actions.indexOf(entry));
        EXPECT_TRUE(actions[actions.indexOf(entry) + 1]->isSeparator());
        entry->trigger();
        auto* totals = window->findChild<DayTotalsWindow*>();
        ASSERT_NE(totals, nullptr);
        EXPECT_TRUE(totals->isVisible());
        // refill is called on every poll, so the table takes up rows that the record gained since
        // the last one.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                totals->refill();
                return totals->table().model()->rowCount() == 2;
            },
            kWaitMs));
        const QAbstractItemModel& rows = *totals->table().model();
        EXPECT_EQ(rows.headerData(0, Qt::Horizontal).toString(), "Agent ID");
        EXPECT_EQ(rows.index(0, 0).data().toString(), "7001");
        EXPECT_EQ(rows.index(0, 1).data().toString(), "Ann Lee");
        // Column 9 holds the calls: Ann's ACD with ACDCALL followed by ACWIB counts as one, Bo's
        // READY as none.
        EXPECT_EQ(rows.index(0, 9).data().toString(), "1");  // one call
        EXPECT_EQ(rows.index(1, 9).data().toString(), "0");
        // The descending sort on the id column puts 7002 above 7001 in the same model that rows
        // refers to.
        totals->table().horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
        EXPECT_EQ(rows.index(0, 0).data().toString(), "7002");
        const QByteArray csv = totals->csv();
        // The CSV starts with the UTF-8 byte order mark, then the header, and ends each line with
        // CRLF.
        EXPECT_TRUE(
            csv.startsWith("\xEF\xBB\xBF"
                           "Agent ID,Name,Logged in,"))
            << csv.constData();
        EXPECT_TRUE(csv.contains("\r\n7002,Bo Li,")) << csv.constData();
        EXPECT_TRUE(csv.contains(",Logged in seconds\r\n")) << csv.constData();

        // Enter on Ann's row: her day, as a picture and as text.
        auto* view = totals->findChild<QTableView*>();
        // After the descending sort, row 1 is Ann's (7001).
        view->setCurrentIndex(rows.index(1, 0));
        // The refresh changes the rows in place: the current row stays for the keys.
        receive(*window, "1008,7001,Ann Lee,ACD,2001,0,0,ACDCALL,Q1");
        receive(*window, "1008,7001,Ann Lee,ACWIB,2001,0,0,IDLE,Q1");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                totals->refill();
                // A second ACD and ACWIB pair for Ann raises her calls from 1 to 2.
                return rows.index(1, 9).data().toString() == "2";
            },
            kWaitMs));
        EXPECT_EQ(view->currentIndex().row(), 1);
        QTest::keyClick(view, Qt::Key_Return);
        auto* day = totals->findChild<AgentDayWindow*>();
        ASSERT_NE(day, nullptr);
        EXPECT_TRUE(modals.shown.empty());  // Enter opened the day and pressed no button
        EXPECT_EQ(day->windowTitle(), "Agent day - 7001 Ann Lee");
        const QStringList lines = day->periodsText().split(QLatin1Char('\n'));
        EXPECT_TRUE(lines.front().endsWith("  not recorded")) << lines.front().toStdString();
        // The last period is Ann's latest mode, ACWIB.
        EXPECT_TRUE(lines.back().endsWith("  ACWIB")) << lines.back().toStdString();
        EXPECT_TRUE(day->totalsText().startsWith("Logged in ")) << day->totalsText().toStdString();
        EXPECT_TRUE(day->totalsText().contains("\nCalls 2\n")) << day->totalsText().toStdString();
        EXPECT_TRUE(day->bar().textAt(0).endsWith(" not recorded"));
    }
    RecordFileLook look(kHistoryFileName);
    // Five messages were applied in all, three before the totals opened and two after, so there
    // are five rows.
    EXPECT_EQ(look.number("SELECT count(*) FROM agent_change"), 5);
    EXPECT_EQ(look.text("SELECT group_concat(kind) FROM link_event"), "0,2");  // started, live
    EXPECT_EQ(look.text("SELECT queues FROM agent_change WHERE agent_id = '7002'"), "Q1;Q2");
}

TEST_F(HistoryWindow, EnterOrADoubleClickOnAnAgentsRowOrTileOpensItsDay) {
    // Row 0 is Bo's and row 1 is Ann's, because boardOfTwo sorts by id descending.
    auto window = boardOfTwo({"-history"});
    pressEnterOnShownRow(grid(*window), 0);
    EXPECT_EQ(agentDaysOpen(*window), QStringList{"7002"});
    EXPECT_TRUE(modals.texts().empty());  // Enter was taken: Start was not pressed

    doubleClickShownRow(grid(*window), 1);
    EXPECT_TRUE(agentDaysOpen(*window).contains("7001"));

    // The tiles fill from the same rows, so the test waits for both agents before pressing keys on
    // them.
    window->core().viewOptions().setTilesShown(true);
    auto& tiles = *grid(*window).findChild<TilesView*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tiles.rows().rowCount() == 2; }, kWaitMs));
    // The day windows opened from the grid are closed first, so that agentDaysOpen shows only
    // those the tiles open.
    for (AgentDayWindow* day : window->findChildren<AgentDayWindow*>()) delete day;
    pressEnterOnShownRow(tiles, 1);
    // Tile 1 gives 7001 and tile 0 gives 7002: the tiles keep the grid's descending order.
    EXPECT_EQ(agentDaysOpen(*window), QStringList{"7001"});
    doubleClickShownRow(tiles, 0);
    EXPECT_TRUE(agentDaysOpen(*window).contains("7002"));
    EXPECT_TRUE(modals.texts().empty());
}

// Milliseconds become whole seconds rounded down: 3,600,999 gives 3600. The two after-call modes
// add up: 300,000 + 300,000 gives 600. The name becomes UTF-8 with its quotes escaped.
TEST(DayTotalsJson, GivesEveryFigureInSecondsAndNullWhereThereIsNone) {
    AgentDayFigures ann;
    ann.agentId.assign("7001");
    ann.name.assign("Ann \"A\" M\xfcller");  // the server's bytes: Windows-1252
    ann.loggedInMs = 3'600'999;
    ann.msInMode[kModeReady] = 1'200'000;
    ann.msInMode[kModeAcd] = 1'800'000;
    ann.msInMode[kModeAcwIb] = 300'000;
    ann.msInMode[kModeAcwOb] = 300'000;
    ann.msInMode[kModeAux11] = 5'000;
    ann.msInMode[kModeOther] = 7'000;
    ann.calls = 9;
    ann.averageAcdMs = 200'000;
    // Bo's figures stay at their defaults: every total comes out 0, the averages and sinceLastCall
    // come out null, and the name is empty.
    AgentDayFigures bo;
    bo.agentId.assign("7002");
    EXPECT_EQ(dayTotalsJson({ann, bo}),
              "{\"agents\":[{\"id\":\"7001\",\"name\":\"Ann \\\"A\\\" M\xc3\xbcller\","
              "\"loggedIn\":3600,\"ready\":1200,\"notReady\":0,\"acd\":1800,\"afterCall\":600,"
              "\"aux\":5,\"other\":7,\"calls\":9,\"averageAcd\":200,\"averageAfterCall\":null,"
              "\"sinceLastCall\":null},"
              "{\"id\":\"7002\",\"name\":\"\",\"loggedIn\":0,\"ready\":0,\"notReady\":0,"
              "\"acd\":0,\"afterCall\":0,\"aux\":0,\"other\":0,\"calls\":0,\"averageAcd\":null,"
              "\"averageAfterCall\":null,\"sinceLastCall\":null}]}");
}

TEST_F(HistoryWindow, WithoutTheSwitchNothingIsWrittenAndNothingOffered) {
    auto window = makeWindow();
    receive(*window, "1003,ok");
    receive(*window, "1008,7001,Ann Lee,ACD,2001,0,0,ACDCALL,Q1");
    EXPECT_EQ(actionNamed(*window, "Day totals"), nullptr);
    // Destroying the window first means anything written while it closes would already be on disk
    // when the file is checked.
    window.reset();
    EXPECT_FALSE(workDir.exists(kHistoryFileName));
}

TEST_F(HistoryWindow, WithoutTheSwitchEnterOnARowPressesStartAndADoubleClickOpensNothing) {
    auto window = boardOfTwo({});
    // Without -history a double-click opens no day and shows no box.
    doubleClickShownRow(grid(*window), 0);
    EXPECT_TRUE(modals.texts().empty());
    // Without -history Enter goes on to Start, which warns about the empty host box that
    // boardOfTwo left.
    pressEnterOnShownRow(grid(*window), 0);
    EXPECT_EQ(modals.texts(),
              std::vector<std::string>{"WARNING: host name of Tavrel must be specified"});
    EXPECT_TRUE(agentDaysOpen(*window).empty());
    window.reset();
    EXPECT_FALSE(workDir.exists(kHistoryFileName));
}

TEST_F(HistoryWindow, ASecondBoardOnTheSameFileRunsOnWithoutARecordAndSaysSo) {
    auto first = makeWindow({"-history"});
    // Both boards use the same working folder, so the second finds the record file held by the
    // first.
    auto second = makeWindow({"-history"});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return statusLine(*second) ==
                   "History off: BrevixHistory.sqlite is in use by another board";
        },
        kWaitMs))
        << statusLine(*second).toStdString();
    EXPECT_TRUE(modals.shown.empty());  // no box
    receive(*second, "1003,ok");
    receive(*second, "1008,7001,Ann Lee,ACD,2001,0,0,ACDCALL,Q1");
    // The second board still applies messages; the registration text replaces the history notice
    // on the status line.
    EXPECT_EQ(statusLine(*second), "Registration to server succeeded");
}
}  // namespace
