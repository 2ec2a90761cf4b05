// SPDX-License-Identifier: MIT
// The main window as the keyboard alone and an accessibility client (a screen reader) meet
// it: every check box change acts like a click, and Tab walks the template order through a
// filled grid whose cells can be read through its accessible table.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>  // complete before the modal answerer uses it
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialog_template.h"
#include "app/grid/find_bar.h"
#include "app/grid/msflexgrid1.h"
#include "support/line_ends.h"
#include "window_fixture.h"

namespace {

void placeAgents(BoardParts& core, std::initializer_list<const char*> bodies) {
    for (const char* body : bodies) {
        int32_t index = core.table.update_agentTbl(body);
        ASSERT_GE(index, 0);
        core.rows.placeAgentRow(core.table.record(index));
    }
}

void toggleAsAScreenReader(QWidget& box) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(accessible, nullptr);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
}

// The id of the control that has the keyboard focus (a widget inside a control counts as it).
int focusedControl() {
    for (QWidget* widget = QApplication::focusWidget(); widget != nullptr;
         widget = widget->parentWidget()) {
        QVariant id = widget->property(kControlIdProperty);
        if (id.isValid()) return id.toInt();
    }
    return 0;
}

std::string savedLine(const TempWorkDir& dir, const std::string& key) {
    const std::string file = dir.read("BrevixTable.cfg");
    std::size_t at = file.find(withLineEnds("\n" + key + "="));
    if (at == std::string::npos) return "";
    at += std::string_view(kLineEnd).size();
    return file.substr(at, file.find(kLineEnd, at) - at);
}

using KeyboardAndReader = WindowTest;

// The full refresh that "Hide logged-out" runs redraws every shown row: the grid's change
// announcements count how many refreshes ran.
TEST_F(KeyboardAndReader, EveryWayOfChangingACheckBoxActsExactlyLikeOneClick) {
    auto window = makeWindow();
    window->show();
    BoardParts& core = window->core().parts();
    placeAgents(core,
                {"7001,Ann Lee,READY,2001,0,0,IDLE,Q1", "7002,Bob Ray,LOGGEDOUT,2002,0,0,IDLE,Q1"});
    auto* hide = findControl<QCheckBox>(*window, 1010);
    auto* held = findControl<QCheckBox>(*window, 1013);
    auto* redraw = findControl<QCheckBox>(*window, 1014);
    QSignalSpy redraws(static_cast<CMsflexgrid1&>(window->grid()).model(),
                       &QAbstractItemModel::dataChanged);

    hide->click();
    const qsizetype checkedByClick = redraws.count();
    redraws.clear();
    hide->click();
    const qsizetype clearedByClick = redraws.count();
    ASSERT_GT(checkedByClick, 0) << "a click on Hide logged-out refreshes the grid";
    ASSERT_GT(clearedByClick, 0);

    redraws.clear();
    toggleAsAScreenReader(*hide);
    EXPECT_TRUE(hide->isChecked());
    EXPECT_EQ(core.settings.hideLoggedOut, 1);
    EXPECT_EQ(redraws.count(), checkedByClick) << "one refresh, at once";
    EXPECT_EQ(window->grid().getCellText(2, 0), nullptr) << "the logged-out agent went";

    // The keyboard: space on the focused box.
    redraws.clear();
    hide->setFocus();
    QTest::keyClick(hide, Qt::Key_Space);
    EXPECT_FALSE(hide->isChecked());
    EXPECT_EQ(core.settings.hideLoggedOut, 0);
    EXPECT_EQ(redraws.count(), clearedByClick);
    EXPECT_STREQ(window->grid().getCellText(2, 0), "7002");

    toggleAsAScreenReader(*hide);
    toggleAsAScreenReader(*held);
    toggleAsAScreenReader(*redraw);
    EXPECT_EQ(core.settings.showHeldTime, 1);
    EXPECT_EQ(core.settings.redrawSaveMode, 0);
    window->core().layout().saveTableConfig();
    EXPECT_EQ(savedLine(workDir, "hideloggedout"), "hideloggedout=1;");
    EXPECT_EQ(savedLine(workDir, "showheldtime"), "showheldtime=1;");
    EXPECT_EQ(savedLine(workDir, "disableredrawsavemode"), "disableredrawsavemode=1;");

    // The layout restore acts for a changed state and still acts for an unchanged one.
    for (bool checked : {false, false, true, true}) {
        SCOPED_TRACE(checked);
        window->grid().setCellText(1, 1, "stale");  // only a refresh writes it again
        window->setCheckedAndClick(LayoutCheckBox::HideLoggedOut, checked);
        window->setCheckedAndClick(LayoutCheckBox::ShowHeldTime, !checked);
        window->setCheckedAndClick(LayoutCheckBox::DisableRedrawSaveMode, !checked);
        EXPECT_EQ(hide->isChecked(), checked);
        EXPECT_EQ(core.settings.hideLoggedOut, checked ? 1 : 0);
        EXPECT_EQ(core.settings.showHeldTime, checked ? 0 : 1);
        EXPECT_EQ(core.settings.redrawSaveMode, checked ? 1 : 0);
        EXPECT_STREQ(window->grid().getCellText(1, 1), "Ann Lee") << "the refresh ran";
        EXPECT_EQ(window->grid().getCellText(2, 0) != nullptr, !checked);
    }
}

TEST_F(KeyboardAndReader, TabWalksTheTemplateOrderThroughAFilledGridAndBack) {
    auto window = makeWindow();
    placeAgents(window->core().parts(),
                {"7001,Ann Lee,READY,2001,0,0,IDLE,Q1", "7002,Bob Ray,ACD,2002,0,0,INUSE,Q1",
                 "7003,Cy Dee,READY,2003,0,0,IDLE,Q2"});
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    findControl(*window, 1)->setFocus();

    const std::vector<int> order = {1, 2, 1001, 1002, 1003, 1009, 1010, 1012, 1011, 1013, 1014, 1};
    std::vector<int> forward = {focusedControl()};
    for (std::size_t step = 1; step < order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward.push_back(focusedControl());
    }
    EXPECT_EQ(forward, order);

    std::vector<int> backward = {focusedControl()};
    for (std::size_t step = 1; step < order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward.push_back(focusedControl());
    }
    EXPECT_EQ(backward, std::vector<int>(order.rbegin(), order.rend()));

    // In the grid the arrow keys walk the cells, and a screen reader reads the one in focus
    // and every control's name.
    QWidget* grid = findControl(*window, 1012);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Right);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->tableInterface()->rowCount(), 3);
    EXPECT_EQ(table->tableInterface()->columnDescription(1), "Agent name");
    ASSERT_NE(table->focusChild(), nullptr);
    EXPECT_EQ(table->focusChild()->text(QAccessible::Name), "Bob Ray");
    for (int id : order) {
        QAccessibleInterface* control =
            QAccessible::queryAccessibleInterface(findControl(*window, id));
        EXPECT_FALSE(control->text(QAccessible::Name).isEmpty()) << id;
    }
}

// After Start the focus rests on Exit. Ctrl+F, a name and Escape leave the focus in the grid on
// the row found, so that Ctrl+C copies it and Enter presses nothing by surprise.
TEST_F(KeyboardAndReader, EscapeFromTheFindBoxLeavesTheFocusInTheGridOnTheRowFound) {
    auto window = makeWindow();
    placeAgents(window->core().parts(),
                {"7001,Ann Lee,READY,2001,0,0,IDLE,Q1", "7002,Bob Ray,ACD,2002,0,0,INUSE,Q1",
                 "7003,Cy Dee,READY,2003,0,0,IDLE,Q2"});
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    findControl(*window, 2)->setFocus();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    auto* grid = findControl<CMsflexgrid1>(*window, 1012);
    ASSERT_TRUE(grid->findBar().edit()->hasFocus());
    QTest::keyClicks(grid->findBar().edit(), "bob");
    QTest::keyClick(grid->findBar().edit(), Qt::Key_Escape);

    EXPECT_FALSE(grid->findBar().isVisible());
    EXPECT_EQ(focusedControl(), 1012);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    QApplication::clipboard()->clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("Bob Ray")));
}

}  // namespace
