// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAccessible>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>  // complete before the modal answerer uses it
#include <cstring>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "app/dialog_template.h"
#include "app/grid/msflexgrid1.h"
#include "app/grid/state_counters_strip.h"
#include "app/grid_dimmer.h"
#include "window_fixture.h"

namespace {

// Searches all descendants of the window by object name and returns null when none matches, which
// is why each test asserts the result before using it.
QLabel* indicatorOf(const QWidget& window) {
    return window.findChild<QLabel*>(QStringLiteral("linkState"));
}

using LinkStateIndicatorTest = WindowTest;

// The indicator stands in the empty band right of the refresh box: it covers no control of
// the template and its longest text fits.
TEST_F(LinkStateIndicatorTest, FitsBetweenTheTemplatesControlsWithItsLongestText) {
    auto window = makeWindow();
    QLabel* indicator = indicatorOf(*window);
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->text(), "NOT CONNECTED");
    // Only direct children that would be visible with the window are compared: hidden controls may
    // share the band without harm, and the indicator itself is skipped because it always
    // intersects its own geometry.
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control == indicator || !control->isVisibleTo(window.get())) continue;
        EXPECT_FALSE(control->geometry().intersects(indicator->geometry()))
            << control->metaObject()->className() << " " << control->accessibleName().toStdString();
    }
    // The metrics come from the indicator's own font, so the check holds for whatever font it ends
    // up with: each text must fit its width, and one line must fit its height.
    const QFontMetrics metrics(indicator->font());
    // These are the longest texts the indicator is expected to show; a longer form would need to
    // be added here to keep the fit check meaningful.
    for (const char* text :
         {"RECONNECTING in 60 s (attempt 999)", "DISCONNECTED since 23:59:59", "NOT CONNECTED"}) {
        EXPECT_LE(metrics.horizontalAdvance(QLatin1String(text)), indicator->width()) << text;
    }
    EXPECT_LE(metrics.height(), indicator->height());
    // The band must also end inside the window, so the indicator is not clipped at the right edge.
    EXPECT_LE(indicator->geometry().right(), window->width());
}

TEST_F(LinkStateIndicatorTest, ScreenReadersKnowItAndTheStatusLineAsStatuses) {
    auto window = makeWindow();
    window->show();
    QLabel* indicator = indicatorOf(*window);
    auto* statusLine = findControl<QLineEdit>(*window, kIdStatusLine);
    // Both controls must report the StatusBar role, and each one's current text is read through
    // the Value, not through the Name.
    QAccessibleInterface* state = QAccessible::queryAccessibleInterface(indicator);
    QAccessibleInterface* status = QAccessible::queryAccessibleInterface(statusLine);
    ASSERT_NE(state, nullptr);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(state->role(), QAccessible::StatusBar);
    EXPECT_EQ(state->text(QAccessible::Name), "link state");
    EXPECT_EQ(state->text(QAccessible::Value), "NOT CONNECTED");
    EXPECT_EQ(status->role(), QAccessible::StatusBar);
    EXPECT_EQ(status->text(QAccessible::Name), "status line");

    // Announcements need a screen reader's bridge, which an offscreen run has not; what
    // they read is the value.
    window->core().parts().linkState.linkStarted();
    // The status line is set through the window's messages object, and its accessible value must
    // still follow the change.
    window->messages().setStatusLine("Registration to server succeeded");
    // After linkStarted alone, before any registration reply, the indicator's value already reads
    // CONNECTED.
    EXPECT_EQ(state->text(QAccessible::Value), "CONNECTED");
    EXPECT_EQ(status->text(QAccessible::Value), "Registration to server succeeded");
}

TEST_F(LinkStateIndicatorTest, TooltipTellsTheTimeOfTheLastMessage) {
    auto window = makeWindow();
    QLabel* indicator = indicatorOf(*window);
    // The same help event is sent twice, and toolTip() is read only after each send, so the text
    // is expected to be refreshed when the ToolTip event arrives.
    QHelpEvent ask(QEvent::ToolTip, QPoint(1, 1), indicator->mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(indicator, &ask);
    EXPECT_EQ(indicator->toolTip(), "No message received yet");
    // The message is built in a heap block, as a reader would hand it over, and the test never
    // deletes it.
    char* block = new char[8];
    std::strcpy(block, "1005");
    window->core().handOver(block, 1003);
    // Advancing the fixture clock by 10 s shows that the tooltip keeps the arrival time rather
    // than the present: 14:07:09 minus 10 s gives 14:06:59.
    clock.now += 10;
    QCoreApplication::sendEvent(indicator, &ask);
    EXPECT_EQ(indicator->toolTip(), "Last message 14:06:59");  // local 14:07:09, 10 s later
}

// Dimming keeps the colours recognisable: a dimmed cell is lighter, and still not grey. The
// state counters below the rows are veiled with them.
TEST_F(LinkStateIndicatorTest, DimsTheGridAndItsCountersWhileStaleAfterAStart) {
    auto window = makeWindow();
    window->show();
    auto* grid = findControl<CMsflexgrid1>(*window, kIdGrid);
    auto* dimmer = grid->findChild<GridDimmer*>();
    ASSERT_NE(dimmer, nullptr);
    auto* counters = grid->findChild<StateCountersStrip*>();
    ASSERT_NE(counters, nullptr);
    // The counters strip is shown first so the test can check that the veil reaches it.
    counters->setShown(true);
    grid->setRowCount(2);
    grid->setCurrentRow(1);
    grid->setCurrentColumn(2);
    grid->setCellBackColour(0x0000FF);  // red
    grid->setCellText(1, 2, "NOTREADY");
    // Pending repaints are flushed so the first grab shows the red cell and not an older picture.
    grid->flushPendingRepaints();
    auto cellColour = [&] {
        const QRect cell = grid->visualRect(grid->model()->index(0, 2));
        const QPoint inGrid = grid->viewport()->geometry().topLeft() + cell.topLeft();
        // grab() paints child widgets too, so the dimmer on top is part of the sampled pixel,
        // taken 3 px inside the cell's corner.
        return grid->grab().toImage().pixelColor(inGrid + QPoint(3, 3));
    };
    const QColor live = cellColour();
    EXPECT_FALSE(dimmer->isDimmed());

    LinkState& state = window->core().parts().linkState;
    state.linkStarted();
    EXPECT_TRUE(dimmer->isDimmed());
    // The veil must cover the rows and the counters strip but leave the column headers uncovered.
    EXPECT_TRUE(dimmer->geometry().contains(grid->viewport()->geometry()));
    EXPECT_TRUE(dimmer->geometry().contains(counters->geometry()));
    EXPECT_FALSE(dimmer->geometry().intersects(grid->horizontalHeader()->geometry()));
    const QColor stale = cellColour();
    EXPECT_GT(stale.lightness(), live.lightness());
    // A red channel more than 40 above the green keeps a dimmed red recognisable as red; plain
    // lightening toward grey would close that gap.
    EXPECT_GT(stale.red(), stale.green() + 40) << "the red is gone";
    state.registrationAccepted();
    EXPECT_FALSE(dimmer->isDimmed());
    // Undimming must bring back the exact live pixel, so the dimmer leaves no tint behind.
    EXPECT_EQ(cellColour(), live);
    // Losing the link after acceptance dims the grid again, and the indicator text now gives the
    // time of the loss from the fixture clock.
    state.linkLost();
    EXPECT_TRUE(dimmer->isDimmed());
    EXPECT_EQ(indicatorOf(*window)->text(), "DISCONNECTED since 14:07:09");
}

}  // namespace
