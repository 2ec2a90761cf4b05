// SPDX-License-Identifier: MIT
// The main window on a real X display under a window manager that draws frames: the outer
// size that the layout file gives is the outer size the window gets, at start-up too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>  // complete before the modal answerer uses it
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "app/brevix_dlg.h"
#include "app/grid/msflexgrid1.h"
#include "app/grid/state_counters_strip.h"
#include "app/grid_steps.h"
#include "app/modal_answerer.h"
#include "app/qt_thread_checker.h"
#include "board/agent_columns.h"
#include "framed_display.h"
#include "support/fake_clock.h"
#include "support/temp_work_dir.h"
#include "x_session.h"

namespace {

// An upper bound only: a window manager on a machine busy with other builds and tests may
// take seconds to frame and resize a window.
constexpr int kWaitMs = 20000;

class FramedWindow : public testing::Test {
  protected:
    void SetUp() override {
        if (!FramedDisplay::skipReason.empty()) GTEST_SKIP() << FramedDisplay::skipReason;
        ASSERT_NE(FramedDisplay::application, nullptr)
            << "Xvfb and openbox did not start: " << FramedDisplay::startFailure;
        modals = std::make_unique<ModalAnswerer>();
    }

    std::unique_ptr<CBrevixDlg> startWindow(std::vector<const char*> arguments) {
        arguments.insert(arguments.begin(), "brevix");
        auto window = std::make_unique<CBrevixDlg>(static_cast<int>(arguments.size()),
                                                   arguments.data(), clock);
        window->show();
        return window;
    }

    // Waits until the window manager has framed the window and both the server and the window
    // itself have `expected` as its outer size; returns the server's.
    static OuterSize settledOuterSize(CBrevixDlg& window, OuterSize expected) {
        OuterSize seen;
        // The caller compares what was seen last, and so reports a size that never came.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                seen = outerSizeOnServer(FramedDisplay::session.display(), window.winId());
                const GridView::PixelSize own = window.getMainWindowSize();
                return seen == expected && own.width == expected.width &&
                       own.height == expected.height;
            },
            kWaitMs));
        return seen;
    }

    std::string savedWindowSize() {
        const std::string file = workDir.read("BrevixTable.cfg");
        const std::size_t at = file.find("\nwindowsize=");
        return at == std::string::npos ? "" : file.substr(at + 1, file.find('\n', at + 1) - at - 1);
    }

    TempWorkDir workDir;
    FakeClock clock;
    std::unique_ptr<ModalAnswerer> modals;
};

TEST_F(FramedWindow, RestoredOuterSizeIsTheSavedOneAtStartUpAndStaysSoAcrossRuns) {
    workDir.write("BrevixTable.cfg", "windowsize=800,600;\n");
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        auto window = startWindow({"-restore"});
        const OuterSize outer = settledOuterSize(*window, {800, 600, true});
        EXPECT_EQ(outer.width, 800);
        EXPECT_EQ(outer.height, 600);
        EXPECT_TRUE(outer.framed);
        EXPECT_GT(window->windowHandle()->frameMargins().top(), 0) << "the frame is drawn";
        EXPECT_EQ(window->getMainWindowSize().width, 800);
        EXPECT_EQ(window->getMainWindowSize().height, 600);
        clock.now += 10;  // each run's save keeps the last file under a name of its own
        window->core().layout().saveTableConfig();
        EXPECT_EQ(savedWindowSize(), "windowsize=800,600;");
    }
    EXPECT_TRUE(modals->shown.empty());
}

TEST_F(FramedWindow, RestoreOfTheShownWindowGivesTheOuterSizeAndHugeSizesFitTheScreens) {
    auto window = startWindow({});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QMargins frame = window->windowHandle()->frameMargins();
            return frame.top() > 0 && frame.left() >= 0 && frame.right() >= 0 &&
                   frame.bottom() >= 0;
        },
        kWaitMs))
        << "the window manager framed the window";

    workDir.write("BrevixTable.cfg", "windowsize=700,500;\n");
    window->core().layout().restoreTableConfig();  // as the About box's Restore does
    OuterSize outer = settledOuterSize(*window, {700, 500, true});
    EXPECT_EQ(outer.width, 700);
    EXPECT_EQ(outer.height, 500);

    workDir.write("BrevixTable.cfg", "windowsize=99999999,99999999;\n");
    window->core().layout().restoreTableConfig();
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    outer = settledOuterSize(*window, {screen.width(), screen.height(), true});
    EXPECT_EQ(outer.width, screen.width());
    EXPECT_EQ(outer.height, screen.height());
}

TEST_F(FramedWindow, AFittedBoardMaximisedFillsTheScreenSortedWithItsCountersAndWholeDurations) {
    auto window = startWindow({"-fit", "-colors"});
    BoardParts& core = window->core().parts();
    for (int agent = 0; agent < 400; ++agent) {
        clock.now = 1000 + 37 * agent;
        const std::string id = std::to_string(7000 + agent);
        const std::string body =
            id + ",Agent " + id + "," + (agent % 3 ? "ACD" : "READY") + ",2" + id + ",0,0,IDLE,Q1";
        core.rows.placeAgentRow(core.table.record(core.table.update_agentTbl(body.c_str())));
    }
    clock.now = 100000;
    core.rows.refreshAgentRows();
    window->showMaximized();
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // The X server's view of the frame, not Qt's: Qt may keep the frame margins it read
    // between the window manager's resize and its update of the frame extents.
    const OuterSize maximised{screen.width(), screen.height(), true};
    OuterSize outer;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            outer = outerSizeOnServer(FramedDisplay::session.display(), window->winId());
            return outer == maximised;
        },
        kWaitMs))
        << "maximised to the screen's available area: " << outer.width << "x" << outer.height;
    EXPECT_TRUE(window->isMaximized());

    auto* grid = window->findChild<CMsflexgrid1*>();
    auto* strip = grid->findChild<StateCountersStrip*>();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return grid->geometry().right() > window->width() - 20; }, kWaitMs));
    EXPECT_GT(grid->geometry().bottom(), window->height() - 20) << "the grid fills the window";
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->geometry().bottom(), grid->viewport()->geometry().bottom() + strip->height());
    EXPECT_TRUE(strip->text().startsWith("READY 134 \u00B7 ")) << strip->text().toStdString();

    QHeaderView* header = grid->horizontalHeader();
    const QPoint durationCaption(header->sectionViewportPosition(kColumnDuration) + 5,
                                 header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, durationCaption);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, durationCaption);
    EXPECT_EQ(grid->model()->index(0, kColumnId).data().toString(), "7000") << "longest first";

    for (int press = 0; press < 4; ++press) applyGridStep(*grid, GridStep::FontSizePlus);
    // The first of the top rows whose duration is cut short, or -1: once the larger rows are
    // laid out, none is.
    auto firstCutShortRow = [grid] {
        for (int shown = 0; shown < 20; ++shown) {
            const QRect cell = grid->visualRect(grid->model()->index(shown, kColumnDuration));
            if (!grid->toolTips().cutShortTextAt(cell.center()).isEmpty()) return shown;
        }
        return -1;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return firstCutShortRow() < 0; }, kWaitMs))
        << "row " << firstCutShortRow() << " is cut short";
    EXPECT_TRUE(modals->shown.empty());
}

}  // namespace
