// SPDX-License-Identifier: MIT
// The tiles and the queue panel in the real window, maximised on a real X display under a
// window manager, with 400 agents from the simulator: every text whole and large enough to
// read, every agent on the screen where the screen has the room, and a scroll bar only where
// it has not. ctest runs it at 1366x768, 1920x1080 and 3840x2160.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>  // complete before the modal answerer uses it
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/brevix_dlg.h"
#include "app/control_ids.h"
#include "app/dialog_template.h"
#include "app/e2e/simulator_process.h"
#include "app/modal_answerer.h"
#include "app/queue_panel.h"
#include "app/queue_view_options.h"
#include "app/tiles/tile_fit.h"
#include "app/tiles/tile_rows.h"
#include "app/tiles/tiles_view.h"
#include "framed_display.h"
#include "support/fake_clock.h"
#include "support/temp_work_dir.h"
#include "x_session.h"

namespace {

constexpr int kFramedAgents = 400;
// Upper bounds only: a busy machine takes seconds to frame a window and to take the agents.
constexpr int kFramedTilesWaitMs = 60000;

// The texts of a tile that must show whole, with the font each is painted in: the mode, the
// duration as painted (with the alarm marker), and of the name at least the first word and
// the ellipsis after it: a long name is cut short to the tile's width, but the agent is still
// known by it.
struct WholeTileText {
    QString text;
    QFont font;
};

std::vector<WholeTileText> textsShownWhole(const Tile& tile, const QFont& font) {
    QFont bold = font;
    bold.setBold(true);
    QFont duration = font;
    duration.setItalic(tile.held);
    const QString firstWord = tile.name.section(QLatin1Char(' '), 0, 0);
    return {{firstWord == tile.name ? firstWord : firstWord + QChar(0x2026), bold},
            {tile.mode, font},
            {tile.inAlarm ? QStringLiteral("! ") + tile.duration : tile.duration, duration}};
}

class FramedTilesAndQueues : public testing::Test {
  protected:
    void SetUp() override {
        if (!FramedDisplay::skipReason.empty()) GTEST_SKIP() << FramedDisplay::skipReason;
        ASSERT_NE(FramedDisplay::application, nullptr)
            << "Xvfb and openbox did not start: " << FramedDisplay::startFailure;
        modals = std::make_unique<ModalAnswerer>();
        // Each agent's first report only: then the durations move with the clock alone.
        ASSERT_TRUE(simulator.start({"--agents", std::to_string(kFramedAgents), "--rate", "max",
                                     "--count", std::to_string(kFramedAgents), "--keep-alive", "0",
                                     "--at-end", "idle"}));
    }

    // The window with -tiles against the simulator, Start pressed, the queue panel shown,
    // maximised, once every agent has come and the tiles are fitted to the maximised window.
    void startMaximisedBoard() {
        const std::string port = "-port" + std::to_string(simulator.port());
        const char* arguments[] = {"brevix", "-host127.0.0.1", port.c_str(), "-timer1", "-tiles"};
        window = std::make_unique<CBrevixDlg>(5, arguments, clock);
        window->show();
        findControl<QPushButton>(*window, kIdStart)->click();
        window->core().queueView().panelAction()->trigger();
        window->showMaximized();
        tiles = window->findChild<TilesView*>();
        ASSERT_NE(tiles, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tiles->rows().rowCount() == kFramedAgents; },
                                    kFramedTilesWaitMs))
            << tiles->rows().rowCount() << " tiles";
        // A day, three hours and more later: the durations at their widest.
        clock.now += 27 * 3600 + 45 * 60;
        window->core().refresh();
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        // The X server's view of the frame, not Qt's, which may lag behind the window
        // manager's resize; then the tiles across the window's width, fitted to it.
        const OuterSize maximised{screen.width(), screen.height(), true};
        OuterSize outer;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                outer = outerSizeOnServer(FramedDisplay::session.display(), window->winId());
                return window->isMaximized() && outer == maximised &&
                       tiles->width() > screen.width() - 100;
            },
            kFramedTilesWaitMs))
            << "maximised: " << outer.width << "x" << outer.height << ", tiles " << tiles->width()
            << " wide";
        QApplication::processEvents();
    }

    static bool bigScreen() { return QGuiApplication::primaryScreen()->size().width() >= 1920; }

    TempWorkDir workDir;
    FakeClock clock;
    SimulatorProcess simulator;
    std::unique_ptr<ModalAnswerer> modals;
    std::unique_ptr<CBrevixDlg> window;
    TilesView* tiles = nullptr;
};

// How the tiles lie now: how many lie outside the view (to be scrolled to), and the first
// whose texts do not all show whole, or -1.
struct TilesSeen {
    int outside = 0;
    int firstCut = -1;
};

TilesSeen tilesSeen(const TilesView& tiles) {
    const QRect room = tiles.viewport()->rect();
    const int textRoom = tiles.fit().tile.width() - TileFit::kGap - 2 * TileFit::kPadding;
    TilesSeen seen;
    for (int row = 0; row < tiles.rows().rowCount(); ++row) {
        if (!room.contains(tiles.visualRect(tiles.rows().index(row, 0)))) ++seen.outside;
        for (const WholeTileText& whole : textsShownWhole(tiles.rows().tileAt(row), tiles.font())) {
            if (QFontMetrics(whole.font).horizontalAdvance(whole.text) > textRoom &&
                seen.firstCut < 0)
                seen.firstCut = row;
        }
    }
    return seen;
}

TEST_F(FramedTilesAndQueues, EveryTileTextIsWholeAndLargeEnoughAndAllFitFromFullHdUp) {
    ASSERT_NO_FATAL_FAILURE(startMaximisedBoard());
    // The window's parts may still settle (the counters strip takes a second line once it
    // has counted): the tiles are judged once they hold what they should, or at the limit.
    TilesSeen seen;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            seen = tilesSeen(*tiles);
            return seen.firstCut < 0 && (seen.outside == 0) == bigScreen();
        },
        kFramedTilesWaitMs / 6));
    const TileFit& fit = tiles->fit();
    const QFont font = tiles->font();
    EXPECT_GE(font.pointSizeF(), TileFit::kSmallestPoints);
    EXPECT_EQ(fit.scrolls, !bigScreen()) << "the tiles scroll only on a small screen";
    EXPECT_EQ(tiles->verticalScrollBar()->isVisible(), !bigScreen());
    EXPECT_EQ(seen.firstCut, -1)
        << "tile " << seen.firstCut << " ("
        << TileRows::spokenText(tiles->rows().tileAt(std::max(seen.firstCut, 0))).toStdString()
        << ") is cut in a tile " << fit.tile.width() << " wide";
    EXPECT_TRUE(fit.tile.height() >= TileFit::tileNeeds(font).height())
        << "three lines in a tile " << fit.tile.height() << " high";
    if (bigScreen())
        EXPECT_EQ(seen.outside, 0) << "every agent on the screen, " << fit.columns << " a line, "
                                   << tiles->viewport()->height() << " px high";
    else
        EXPECT_GT(seen.outside, 0) << "the rest scroll";
    EXPECT_TRUE(modals->shown.empty());
}

TEST_F(FramedTilesAndQueues, TheQueuePanelsRowsAreWholeAndReadableUnderTheTiles) {
    ASSERT_NO_FATAL_FAILURE(startMaximisedBoard());
    QueuePanel& panel = window->core().queueView().panel();
    ASSERT_TRUE(panel.isVisible());
    QAbstractItemModel& queues = *panel.model();
    ASSERT_GT(queues.rowCount(), 1) << "the simulator's agents are in several queues";
    EXPECT_GE(panel.font().pointSizeF(), TileFit::kSmallestPoints);
    EXPECT_GE(panel.horizontalHeader()->font().pointSizeF(), TileFit::kSmallestPoints);
    auto inWindow = [&](const QWidget& widget) {
        return QRect(widget.mapTo(window.get(), QPoint(0, 0)), widget.size());
    };
    EXPECT_FALSE(inWindow(panel).intersects(inWindow(*tiles))) << "the panel hides no tile";

    const QRect room = panel.viewport()->rect();
    const QFontMetrics metrics(panel.font());
    // A cell's text keeps this much room at either side, as the style lays out an item.
    const int textMargin =
        panel.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &panel) + 1;
    int wholeRows = 0;
    for (int row = 0; row < queues.rowCount(); ++row) {
        const QRect first = panel.visualRect(queues.index(row, 0));
        if (!room.intersects(first)) continue;  // scrolled to
        // A row the panel shows at all, it shows whole: half a line of figures reads wrong.
        EXPECT_TRUE(room.contains(first)) << "row " << row << " is cut at the panel's edge";
        if (!room.contains(first)) continue;
        ++wholeRows;
        EXPECT_GE(first.height(), metrics.height()) << "row " << row;
        for (int column = 0; column < queues.columnCount(); ++column) {
            const QModelIndex cell = queues.index(row, column);
            const QRect rect = panel.visualRect(cell);
            const QString text = cell.data().toString();
            EXPECT_TRUE(room.contains(rect)) << text.toStdString() << " lies outside the panel";
            EXPECT_LE(metrics.horizontalAdvance(text) + 2 * textMargin, rect.width())
                << text.toStdString() << " is cut in a column " << rect.width() << " wide";
        }
    }
    EXPECT_GE(wholeRows, std::min(queues.rowCount(), 3)) << "the first queues are in view";
    EXPECT_TRUE(modals->shown.empty());
}

}  // namespace
