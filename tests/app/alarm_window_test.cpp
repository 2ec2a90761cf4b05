// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAction>
#include <QItemSelectionModel>
#include <QPushButton>  // complete before the modal answerer uses it
#include <QTest>
#include <cstring>
#include <string>

#include "app/control_ids.h"
#include "app/dialog_template.h"
#include "app/grid/msflexgrid1.h"
#include "app/grid/state_counters_strip.h"
#include "board/agent_columns.h"
#include "window_fixture.h"

namespace {

// The title with no agent in alarm. While agents are in alarm it gets a "(n) " prefix with their
// count.
const QString kTitle = QStringLiteral("Brevix v1.0.0.1 (www.brevix.example)");

class AlarmWindow : public WindowTest {
  protected:
    // Copies the body into a fresh NUL-terminated heap block and passes that block to the core, as
    // a message arriving from the connection would be.
    void receive(const char* body) {
        char* block = new char[std::strlen(body) + 1];
        std::strcpy(block, body);
        window->core().handOver(block, 1003);
    }
    CMsflexgrid1& grid() const { return *findControl<CMsflexgrid1>(*window, kIdGrid); }
    // Grid rows for data count from 1 here, while selection indexes count from 0.
    std::string duration(int row) const { return grid().getCellText(row, kColumnDuration); }

    std::unique_ptr<CBrevixDlg> window;
};

// READY over a minute and ACWIB over two: the title counts them, the rows are marked, and
// Space on a selected row acknowledges its alarm.
TEST_F(AlarmWindow, TitleCountsAgentsInAlarmAndSpaceAcknowledges) {
    workDir.write("Brevix.ini", "alarm=1:60;\nalarm=3:120;\n");
    window = makeWindow();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    receive("1008,7001,Ann Lee,READY,2001,0,0,IDLE,Q1");
    receive("1008,7002,Bo Li,ACWIB,2002,0,0,IDLE,Q1");
    // After 60 seconds only READY has reached its threshold. Its Duration cell gets the "!" marker
    // and the title shows 1. ACWIB, with a 120-second threshold, stays unmarked until the next 60
    // seconds pass.
    clock.now += 60;
    window->core().refresh();
    EXPECT_EQ(window->windowTitle(), "(1) " + kTitle);
    EXPECT_EQ(duration(1), "!     0:01:00");
    EXPECT_EQ(duration(2), "      0:01:00");
    clock.now += 60;
    window->core().refresh();
    EXPECT_EQ(window->windowTitle(), "(2) " + kTitle);
    EXPECT_EQ(window->core().parts().alarms.agentsInAlarm(), 2);
    window->viewOptions().setStateCountersShown(true);
    EXPECT_TRUE(grid().findChild<StateCountersStrip*>()->text().endsWith(", in alarm 2"));

    grid().setFocus();
    // The second agent's row, as a click selects it (shown rows count from 0).
    grid().selectionModel()->select(
        grid().model()->index(1, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Space acknowledges only the selected agent, 7002, and its marker stays while it is still in
    // alarm.
    QTest::keyClick(&grid(), Qt::Key_Space);
    EXPECT_TRUE(window->core().parts().alarms.acknowledged("7002"));
    EXPECT_FALSE(window->core().parts().alarms.acknowledged("7001"));
    EXPECT_EQ(duration(2), "!     0:02:00") << "the marker stays";

    // Leaving the alarmed state removes an agent from the count. Once both have left, the title
    // loses its prefix.
    receive("1008,7001,Ann Lee,NOTREADY,2001,0,0,IDLE,Q1");
    EXPECT_EQ(window->windowTitle(), "(1) " + kTitle);
    receive("1008,7002,Bo Li,READY,2002,0,0,IDLE,Q1");
    EXPECT_EQ(window->windowTitle(), kTitle);
}

TEST_F(AlarmWindow, WithoutAlarmLinesNothingChanges) {
    workDir.write("Brevix.ini", "timethreshold=1:0,60,0,0,0|0,255,0;\n");
    window = makeWindow();
    receive("1008,7001,Ann Lee,READY,2001,0,0,IDLE,Q1");
    clock.now += 100000;
    window->core().refresh();
    EXPECT_EQ(window->windowTitle(), kTitle);
    EXPECT_FALSE(grid().findChild<StateCountersStrip*>()->text().contains("alarm"));
    // The 100000 seconds are one day and 13600 seconds, shown as day 1 followed by 3:46:40.
    EXPECT_EQ(duration(1), "   1  3:46:40");
    EXPECT_EQ(grid().findChild<QAction*>(QStringLiteral("acknowledgeAlarm")), nullptr);
}

}  // namespace
