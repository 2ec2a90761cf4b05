// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "app/dialog_template.h"
#include "window_fixture.h"

namespace {

// An upper bound only, for a machine busy with other builds and tests.
constexpr int kWaitMs = 10000;

// Each press carries text only, with key code 0, so the box's own filtering decides what is kept,
// as with typing. No release events are sent.
void typeInto(QLineEdit& edit, const QString& text) {
    for (QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(&edit, &press);
    }
}

using WindowCommands = WindowTest;

TEST_F(WindowCommands, CheckBoxesSetTheirFlagsFromTheirNewState) {
    auto window = makeWindow();
    const BoardSettings& settings = window->core().parts().settings;
    auto* hide = findControl<QCheckBox>(*window, 1010);
    auto* held = findControl<QCheckBox>(*window, 1013);
    auto* redraw = findControl<QCheckBox>(*window, 1014);

    hide->click();
    held->click();
    redraw->click();
    EXPECT_EQ(settings.hideLoggedOut, 1);
    EXPECT_EQ(settings.showHeldTime, 1);
    // Checking this box turns redrawSaveMode off: the flag is the inverse of the box.
    EXPECT_EQ(settings.redrawSaveMode, 0);
    // The hide click refreshes at once; on an empty board the first row stays empty.
    EXPECT_EQ(window->grid().getCellText(1, 0), nullptr) << "refresh of an empty board";

    hide->click();
    held->click();
    redraw->click();
    EXPECT_EQ(settings.hideLoggedOut, 0);
    EXPECT_EQ(settings.showHeldTime, 0);
    EXPECT_EQ(settings.redrawSaveMode, 1);

    // Set by the program, as the layout restore does, the boxes act as if clicked.
    window->setCheckedAndClick(LayoutCheckBox::DisableRedrawSaveMode, true);
    window->setCheckedAndClick(LayoutCheckBox::ShowHeldTime, true);
    EXPECT_TRUE(redraw->isChecked());
    EXPECT_TRUE(window->isChecked(LayoutCheckBox::ShowHeldTime));
    EXPECT_EQ(settings.redrawSaveMode, 0);
    EXPECT_EQ(settings.showHeldTime, 1);
}

TEST_F(WindowCommands, HideLoggedOutRefreshesTheBoardAtOnce) {
    auto window = makeWindow();
    BoardParts& core = window->core().parts();
    for (const char* body :
         {"7001,Ann Lee,READY,2001,0,0,IDLE,Q1", "7002,Bob Ray,LOGGEDOUT,2002,0,0,IDLE,Q1"}) {
        // A non-negative index means the record was taken into the table.
        int32_t index = core.table.update_agentTbl(body);
        ASSERT_GE(index, 0);
        core.rows.placeAgentRow(core.table.record(index));
    }
    ASSERT_STREQ(window->grid().getCellText(2, 0), "7002");

    // The click re-lays the rows immediately: 7001 keeps row 1, the logged-out 7002 leaves row 2,
    // and the row count stays 2.
    findControl<QCheckBox>(*window, 1010)->click();
    EXPECT_STREQ(window->grid().getCellText(1, 0), "7001");
    EXPECT_EQ(window->grid().getCellText(2, 0), nullptr);
    EXPECT_EQ(core.rows.rowcount(), 2);
}

TEST_F(WindowCommands, RefreshTimerRunsTheFullRefreshAtEachTick) {
    auto window = makeWindow();
    BoardParts& core = window->core().parts();
    int32_t index = core.table.update_agentTbl("7002,Bob Ray,LOGGEDOUT,2002,0,0,IDLE,Q1");
    core.rows.placeAgentRow(core.table.record(index));
    ASSERT_STREQ(window->grid().getCellText(1, 0), "7002");
    core.settings.hideLoggedOut = 1;  // takes effect at the next refresh only

    auto* timer = window->findChild<QTimer*>(QStringLiteral("refreshTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive()) << "no timer runs before Start";
    // Starting the timer sets the interval given, here 20 ms.
    window->linkWindow().startRefreshTimer(20);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 20);
    // The hidden setting takes effect at a tick, which removes the logged-out agent from row 1.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window->grid().getCellText(1, 0) == nullptr; }, kWaitMs));
    window->linkWindow().stopRefreshTimer();
    EXPECT_FALSE(timer->isActive());
}

TEST_F(WindowCommands, PortAndRefreshBoxesTakeOnlyTypedDigits) {
    auto window = makeWindow();
    for (int id : {1002, 1003}) {
        auto* box = findControl<QLineEdit>(*window, id);
        box->clear();
        // Letters, the sign, the space and the dot are dropped: "1a-2 .3" becomes "123".
        typeInto(*box, QStringLiteral("1a-2 .3"));
        EXPECT_EQ(box->text(), "123") << id;
    }
    auto* host = findControl<QLineEdit>(*window, 1001);
    host->clear();
    // The host box keeps every character typed.
    typeInto(*host, QStringLiteral("a-1.b"));
    EXPECT_EQ(host->text(), "a-1.b");

    // The program itself may still write a sign, and digits can then be added to it.
    window->linkWindow().writeBox(ConnectBox::Port, "-5");
    auto* port = findControl<QLineEdit>(*window, 1002);
    EXPECT_EQ(port->text(), "-5");
    // A typed digit goes after the program's "-5", giving "-51".
    typeInto(*port, QStringLiteral("1"));
    EXPECT_EQ(port->text(), "-51");
}

TEST_F(WindowCommands, PortAndRefreshBoxesRefuseLettersFromADropOrAnInputMethod) {
    auto window = makeWindow();
    window->show();
    for (int id : {1002, 1003}) {
        auto* box = findControl<QLineEdit>(*window, id);
        box->setText(QStringLiteral("12"));
        box->setCursorPosition(2);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("x4"));
        // A commit string holding a letter is refused whole, so the 4 is lost too; the plain "4"
        // that follows is taken.
        QCoreApplication::sendEvent(box, &commit);
        EXPECT_EQ(box->text(), "12") << id;
        commit.setCommitString(QStringLiteral("4"));
        QCoreApplication::sendEvent(box, &commit);
        EXPECT_EQ(box->text(), "124") << id;

        QMimeData dragged;
        dragged.setText(QStringLiteral("9a"));
        QPoint inside = box->rect().center();
        QDragEnterEvent enter(inside, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &enter);
        QDropEvent drop(inside, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        // A dropped text holding a letter is refused whole, just as a commit string is.
        QCoreApplication::sendEvent(box, &drop);
        EXPECT_EQ(box->text(), "124") << id;
    }
}

TEST_F(WindowCommands, ExitAnsweredNoKeepsTheWindowFromEveryRoute) {
    auto window = makeWindow();
    window->show();
    // Three routes to exit: the Exit button (id 2), the Escape key and the window's close.
    findControl<QPushButton>(*window, 2)->click();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &escape);
    EXPECT_FALSE(window->close()) << "the close box asks too";

    EXPECT_TRUE(window->isVisible());
    // Each route asks once, with No as the default answer, and none closes the window.
    ASSERT_EQ(modals.shown.size(), 3u);
    for (const ModalAnswerer::Shown& question : modals.shown) {
        EXPECT_EQ(question.text, "Are you sure to exit now?");
        EXPECT_EQ(question.defaultButton, QMessageBox::No);
        EXPECT_EQ(question.buttons.size(), 2u);
    }
}

TEST_F(WindowCommands, ExitAnsweredYesEndsTheWindowWithTheCancelResult) {
    auto window = makeWindow();
    modals.answerWith(QMessageBox::Yes);
    // Posted with zero delay, so the click happens only once exec's own loop is running.
    QTimer::singleShot(0, findControl<QPushButton>(*window, 2), &QPushButton::click);
    // Answered Yes, the dialog ends with Rejected, the cancel result.
    EXPECT_EQ(window->exec(), QDialog::Rejected);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(modals.texts(), std::vector<std::string>{"Are you sure to exit now?"});
}

TEST_F(WindowCommands, AboutEntryFollowsASeparatorAtTheEndAndOpensTheAboutBox) {
    auto window = makeWindow();
    const QList<QAction*> actions = window->actions();
    ASSERT_GE(actions.size(), 2);
    QAction* about = actions.back();
    EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
    EXPECT_EQ(about->text(), "&About Brevix...");
    EXPECT_EQ(about->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(window->contextMenuPolicy(), Qt::ActionsContextMenu);

    about->trigger();
    EXPECT_EQ(modals.texts(), std::vector<std::string>{"About Brevix"});
    // Opening the About box changes no setting.
    EXPECT_EQ(window->core().parts().settings.hideLoggedOut, 0);
}

TEST_F(WindowCommands, CtrlFAnywhereInTheWindowOpensTheFindBox) {
    auto window = makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    findControl<QLineEdit>(*window, 1001)->setFocus();
    // Ctrl+F is sent to the focused host box, which shows the shortcut works from a child control
    // and not only from the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->accessibleName(), "find agent");
}

TEST_F(WindowCommands, ExportWritesTheShownRowsToTheFileTheUserPicks) {
    auto window = makeWindow();
    EXPECT_EQ(window->actions()[1]->text(), "Export CSV...");
    GridView& grid = window->grid();
    grid.setRowCount(2);
    grid.setCellText(1, 0, "5001");
    grid.setCellText(1, 1, "Ren\xE9");
    // The leading spaces are trimmed in the file, and the last column converts 0:01:05 to 1×60 + 5
    // = 65 seconds.
    grid.setCellText(1, 3, "      0:01:05");

    const QString path = QString::fromStdString((workDir.path() / "agents.csv").string());
    ASSERT_TRUE(window->exportShownRows(path));
    // The file starts with a UTF-8 byte order mark; the single-byte é in the grid is written out
    // in its two-byte UTF-8 form.
    EXPECT_EQ(workDir.read("agents.csv"),
              "\xEF\xBB\xBF"
              "AgentID,Agent name,Mode,Duration,Extension,ExtState,Queues,Duration seconds\r\n"
              "5001,Ren\xC3\xA9,,0:01:05,,,,65\r\n");
    // A folder that does not exist makes the export fail and return false.
    EXPECT_FALSE(window->exportShownRows(QStringLiteral("/nonexistent-folder/agents.csv")));
}

TEST_F(WindowCommands, MessagesGoToTheStatusLineAndToPlainTextBoxes) {
    auto window = makeWindow();
    // The status line shows markup as literal text.
    window->messages().setStatusLine("WARNING: unexpected msg - <b>9999</b>");
    EXPECT_EQ(findControl<QLineEdit>(*window, 1009)->text(),
              "WARNING: unexpected msg - <b>9999</b>");

    window->messages().showMessage("Fatal error, connection closed; reset required\n[<i>-x</i>]");
    // Not answered Yes, so the question returns false.
    EXPECT_FALSE(window->messages().askYesNo("Are you sure to save current display attributes?"));
    ASSERT_EQ(modals.shown.size(), 2u);
    EXPECT_EQ(modals.shown[0].text, "Fatal error, connection closed; reset required\n[<i>-x</i>]");
    EXPECT_EQ(modals.shown[0].format, Qt::PlainText);
    // The message box is plain text with only an Ok button.
    EXPECT_EQ(modals.shown[0].buttons, std::vector<QMessageBox::StandardButton>{QMessageBox::Ok});
    EXPECT_EQ(modals.shown[1].format, Qt::PlainText);
    EXPECT_EQ(modals.shown[1].defaultButton, QMessageBox::No);

    modals.answerWith(QMessageBox::Yes);
    EXPECT_TRUE(
        window->messages().askYesNo("Are you sure to restore previous display attributes?"));
}

TEST_F(WindowCommands, BoxesAreReadCutToTheirCapacityAsSingleByteText) {
    auto window = makeWindow();
    char text[32];
    window->linkWindow().writeBox(ConnectBox::Host, "1234567890123456789012345678901234567890");
    // Forty characters in the box come back cut to thirty.
    window->linkWindow().readBox(ConnectBox::Host, text, 30);
    EXPECT_STREQ(text, "123456789012345678901234567890");

    window->setQueueFilter("Q1,Q\xE9");
    window->readQueueFilter(text, 30);
    // Text that Windows-1252 can encode stays in its single-byte form.
    EXPECT_STREQ(text, "Q1,Q\xE9");
    // A character Windows-1252 has no byte for makes the text UTF-8, never split at the cut.
    findControl<QLineEdit>(*window, 1011)->setText(QString::fromUtf8("Q\u4e00Q"));
    window->readQueueFilter(text, 30);
    EXPECT_STREQ(text, "Q\xE4\xB8\x80Q");
    // With room for only two, the three-byte character does not fit, so it is dropped whole and
    // only "Q" is left.
    window->readQueueFilter(text, 2);
    EXPECT_STREQ(text, "Q");
}

TEST_F(WindowCommands, ConnectControlsAreEnabledAndDisabledTogether) {
    auto window = makeWindow();
    window->linkWindow().setConnectControlsEnabled(false);
    // Only Start and the three connect boxes are turned off; Exit, the status line and the other
    // controls stay enabled.
    for (int id : {1, 1001, 1002, 1003}) EXPECT_FALSE(findControl(*window, id)->isEnabled()) << id;
    for (int id : {2, 1009, 1010, 1011, 1012})
        EXPECT_TRUE(findControl(*window, id)->isEnabled()) << id;
    window->linkWindow().setConnectControlsEnabled(true);
    for (int id : {1, 1001, 1002, 1003}) EXPECT_TRUE(findControl(*window, id)->isEnabled()) << id;
}

TEST_F(WindowCommands, MainWindowSizeIsSetKeepingItsTopLeftCorner) {
    auto window = makeWindow();
    window->move(40, 30);
    window->setMainWindowSize(500, 420);
    GridView::PixelSize size = window->getMainWindowSize();
    EXPECT_EQ(size.width, 500);
    EXPECT_EQ(size.height, 420);
    // The new size is set while the top-left corner stays where it was.
    EXPECT_EQ(window->pos(), QPoint(40, 30));
}

// The room of all screens together: any size up to it is kept as written, larger ones are
// cut to it, so a hand-written file cannot ask the window system for gigabytes.
TEST_F(WindowCommands, RestoredSizesFitTheScreensAndSmallerOnesStayAsWritten) {
    QRect screens;
    // The union of the available areas of all screens is the largest size any restore can give.
    for (const QScreen* screen : QGuiApplication::screens()) screens |= screen->availableGeometry();
    const QSize bound = screens.size();
    workDir.write("BrevixTable.cfg",
                  "tablesize=99999999,2147483647;\nwindowsize=99999999,99999999;\n");
    auto window = makeWindow({"-restore"});
    GridView::PixelSize outer = window->getMainWindowSize();
    GridView::PixelSize table = window->grid().getWindowSize();
    // Both sizes from the file are cut to the screens' area, whether width and height are far past
    // it or at the int maximum.
    ASSERT_EQ(QSize(outer.width, outer.height), bound);
    ASSERT_EQ(QSize(table.width, table.height), bound);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    const std::string fitting =
        std::to_string(bound.width()) + "," + std::to_string(bound.height() - 1) + ";\n";
    workDir.write("BrevixTable.cfg", "tablesize=" + fitting + "windowsize=" + fitting);
    window->core().layout().restoreTableConfig();
    outer = window->getMainWindowSize();
    table = window->grid().getWindowSize();
    EXPECT_EQ(QSize(outer.width, outer.height), bound - QSize(0, 1));
    EXPECT_EQ(QSize(table.width, table.height), bound - QSize(0, 1));
    workDir.write("BrevixTable.cfg", "tablesize=640,3;\nwindowsize=500,420;\n");
    window->core().layout().restoreTableConfig();
    outer = window->getMainWindowSize();
    table = window->grid().getWindowSize();
    EXPECT_EQ(QSize(outer.width, outer.height), QSize(500, 420));
    // Small sizes are kept as written, even a table only 3 pixels high.
    EXPECT_EQ(QSize(table.width, table.height), QSize(640, 3));
}

}  // namespace
