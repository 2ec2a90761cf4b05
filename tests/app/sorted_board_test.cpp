// SPDX-License-Identifier: MIT
// A full board sorted by duration through the real main window while agent messages keep
// coming: the view stays sorted and the program still finds and updates each agent's row.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QTest>
#include <string>

#include "app/control_ids.h"
#include "app/dialog_template.h"
#include "app/grid/msflexgrid1.h"
#include "app/grid/pending_paints.h"
#include "board/agent_columns.h"
#include "board/duration_text.h"
#include "window_fixture.h"

namespace {

using SortedBoard = WindowTest;

constexpr int kAgents = 400;
const char* const kModes[] = {"READY", "ACD", "ACW-IB", "AUX7", "NOTREADY"};

std::string agentMessage(int agent, int step) {
    const std::string id = std::to_string(7000 + agent);
    return id + ",Agent " + id + "," + kModes[(agent + step) % 5] + ",2" + id + ",0,0,IDLE,Q1";
}

TEST_F(SortedBoard, HeaderClicksSortFourHundredRowsByDurationWhilePlacementKeepsUpdatingThem) {
    auto window = makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    BoardParts& core = window->core().parts();
    auto receive = [&core](const std::string& body) {
        const int32_t index = core.table.update_agentTbl(body.c_str());
        ASSERT_GE(index, 0) << body;
        core.rows.placeAgentRow(core.table.record(index));
    };
    for (int agent = 0; agent < kAgents; ++agent) {
        clock.now = 1000 + agent;
        receive(agentMessage(agent, 0));
    }
    auto* grid = findControl<CMsflexgrid1>(*window, kIdGrid);
    QHeaderView* header = grid->horizontalHeader();
    const QPoint durationCaption(header->sectionViewportPosition(kColumnDuration) + 5,
                                 header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, durationCaption);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, durationCaption);
    ASSERT_EQ(grid->sorting().order(), Qt::DescendingOrder);
    EXPECT_EQ(grid->accessibleDescription(), "sorted by Duration, descending") << "for readers";

    // Every seventh agent changes mode at each step while the clock moves on.
    for (int step = 1; step <= 20; ++step) {
        clock.now = 2000 + 30 * step;
        for (int agent = step % 7; agent < kAgents; agent += 7) receive(agentMessage(agent, step));
        core.rows.refreshAgentRows();
        // The stream's pace: the view repaints and sorts again meanwhile, as it comes.
        QTest::qWait(5);
    }
    paintPendingChanges(*grid);  // the view sorts again when it repaints

    ASSERT_EQ(core.rows.rowcount(), kAgents + 1);
    int64_t previous = INT64_MAX;
    for (int shown = 0; shown < kAgents; ++shown) {
        const std::string id =
            grid->model()->index(shown, kColumnId).data().toString().toStdString();
        const std::string duration =
            grid->model()->index(shown, kColumnDuration).data().toString().toStdString();
        int64_t seconds = 0;
        ASSERT_TRUE(readDuration(duration.c_str(), seconds)) << duration;
        EXPECT_LE(seconds, previous) << "row " << shown << " is out of order";
        previous = seconds;
        // The row shows this agent's own last state.
        const AgentRecord& record = core.table.record(core.table.findAgent(id.c_str()));
        EXPECT_EQ(grid->model()->index(shown, kColumnMode).data().toString().toStdString(),
                  record.mode.c_str())
            << id;
        EXPECT_EQ(seconds, clock.now - record.modetime) << id;
    }
    // The program's own rows are still in arrival order.
    EXPECT_STREQ(grid->getCellText(1, kColumnId), "7000");
    EXPECT_STREQ(grid->getCellText(kAgents, kColumnId), "7399");
}

// After a new order or filter the view starts at its top, not where the old one was
// scrolled to; a row the user selected stays in view instead.
TEST_F(SortedBoard, ANewOrderOrFilterShowsItsTopUnlessARowIsSelected) {
    auto window = makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    BoardParts& core = window->core().parts();
    for (int agent = 0; agent < kAgents; ++agent) {
        clock.now = 1000 + agent;
        const int32_t index = core.table.update_agentTbl(agentMessage(agent, 0).c_str());
        core.rows.placeAgentRow(core.table.record(index));
    }
    auto* grid = findControl<CMsflexgrid1>(*window, kIdGrid);
    auto topShownRow = [grid] { return grid->rowAt(0); };
    auto scrollToBottom = [grid] {
        grid->scrollToBottom();
        ASSERT_GT(grid->rowAt(0), 100);
    };
    QHeaderView* header = grid->horizontalHeader();
    const QPoint durationCaption(header->sectionViewportPosition(kColumnDuration) + 5,
                                 header->height() / 2);

    scrollToBottom();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, durationCaption);
    EXPECT_EQ(topShownRow(), 0) << "a header click";
    scrollToBottom();
    grid->sorting().sortBy(kColumnId, Qt::DescendingOrder);
    EXPECT_EQ(topShownRow(), 0) << "a sort from the menu or the layout";
    scrollToBottom();
    findControl<QCheckBox>(*window, kIdHideLoggedOut)->setChecked(true);
    EXPECT_EQ(topShownRow(), 0) << "Hide logged-out";

    const QModelIndex chosen = grid->model()->index(300, kColumnName);
    grid->scrollTo(chosen);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(chosen).center());
    ASSERT_TRUE(grid->selectionModel()->hasSelection());
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, durationCaption);
    const QRect current = grid->visualRect(grid->currentIndex());
    EXPECT_TRUE(grid->viewport()->rect().contains(current.center())) << "the selected row";
    EXPECT_GT(grid->rowAt(0), 0);
}

}  // namespace
