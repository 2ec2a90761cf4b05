// SPDX-License-Identifier: MIT
// The window's link side: hand-overs from the reader thread, Exit during a flood, and the
// start-up and Start commands against a loopback server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "link/agent_msg_target.h"
#include "loopback_server.h"
#include "window_fixture.h"

namespace {

// An upper bound only, for a machine busy with other builds and tests.
constexpr int kLinkSideWaitMs = 10000;

// A hand-over's text as the reader thread allocates it.
char* handOverText(const char* text) {
    char* block = new char[std::strlen(text) + 1];
    std::strcpy(block, text);
    return block;
}

using WindowCommands = WindowTest;

TEST_F(WindowCommands, HandOversFromAnotherThreadReachTheLinkInOrder) {
    auto window = makeWindow();
    AgentMsgTarget* target = window->core().parts().settings.mainWindow;
    auto gate = std::make_shared<HandOverGate>();
    std::thread reader([target, gate] {
        for (const char* text : {"**SYSMSG**WARNING-socket read error [first]",
                                 "**SYSMSG**WARNING-socket read error [second]"}) {
            HandOverPlace place(gate);
            target->postAgentMsg(handOverText(text), AGENTMSG_SYSMSG, place);
        }
    });
    reader.join();
    EXPECT_EQ(gate->inFlight(), 2u);  // both places went with the posts
    auto* status = findControl<QLineEdit>(*window, 1009);
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->text().contains(QLatin1String("second")); },
                                kLinkSideWaitMs));
    EXPECT_EQ(status->text(), "WARNING-socket read error [second]");
    EXPECT_EQ(gate->inFlight(), 0u);  // and came back once handled

    // An event of the same number that is not a hand-over is left alone.
    QCoreApplication::postEvent(window.get(),
                                new QEvent(static_cast<QEvent::Type>(QEvent::User + 53)));
    QCoreApplication::processEvents();
    EXPECT_EQ(status->text(), "WARNING-socket read error [second]");
}

// A reader that keeps the window's queue full (it is faster than the window, and the gate
// lets it refill as the window drains) must not keep Exit waiting: the question is asked and
// the window ends while the hand-overs still come.
TEST_F(WindowCommands, ExitIsAskedAndEndsTheWindowWhileAFloodGoesOn) {
    auto window = makeWindow();
    window->show();
    modals.answerWith(QMessageBox::Yes);
    AgentMsgTarget* target = window->core().parts().settings.mainWindow;
    auto gate = std::make_shared<HandOverGate>();
    constexpr int kMost = 300000;
    std::atomic<int> sent{0};
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop.load() && sent.load() < kMost) {
            HandOverPlace place(gate);
            char* text = handOverText("1008,7001,Ann Lee,READY,2001,0,0,IDLE,Q1");
            if (!target->postAgentMsg(text, AGENTMSG_DATA, place)) delete[] text;
            ++sent;
        }
    });
    QTimer::singleShot(100, findControl<QPushButton>(*window, 2), &QPushButton::click);
    const int result = window->exec();
    const int sentWhenEnded = sent.load();
    stop = true;
    gate->open();
    reader.join();
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(modals.texts(), std::vector<std::string>{"Are you sure to exit now?"});
    EXPECT_LT(sentWhenEnded, kMost) << "the window ended only once the flood was over";
}

TEST_F(WindowCommands, AHandOverStillQueuedWhenTheWindowGoesIsFreed) {
    // Checked by the leak checker of the sanitizer build: the block must not be lost.
    auto window = makeWindow();
    auto gate = std::make_shared<HandOverGate>();
    HandOverPlace place(gate);
    ASSERT_TRUE(window->postAgentMsg(handOverText("1008,7001,Ann Lee,READY,2001,0,0,IDLE,Q1"),
                                     AGENTMSG_DATA, place));
    EXPECT_EQ(gate->inFlight(), 1u);
    window.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(gate->inFlight(), 0u);  // the place is given back with the undelivered event
}

TEST_F(WindowCommands, StartUpReadsTheOptionsAndWithRestoreTheLayoutFile) {
    workDir.write("BrevixTable.cfg",
                  "hideloggedout=1;\nshowheldtime=1;\nqueuesfilter=Q7;\nfontsize=12.5;\n");
    workDir.write("Brevix.ini", "AUX6=Lunch;\n");
    auto window = makeWindow({"-restore"});
    EXPECT_TRUE(findControl<QCheckBox>(*window, 1010)->isChecked());
    EXPECT_TRUE(findControl<QCheckBox>(*window, 1013)->isChecked());
    EXPECT_EQ(window->core().parts().settings.hideLoggedOut, 1);
    EXPECT_EQ(window->core().parts().settings.showHeldTime, 1);
    EXPECT_EQ(findControl<QLineEdit>(*window, 1011)->text(), "Q7");
    EXPECT_FLOAT_EQ(window->grid().getFontSize(), 12.5f);
    EXPECT_STREQ(window->core().parts().tables.auxTitles.title[0].c_str(), "Lunch");
}

TEST_F(WindowCommands, RestoreAtStartUpWithoutAFileSaysSoAndOpensAnyway) {
    auto window = makeWindow({"-restore"});
    const std::string error =
        "**ERR** [Restore] failed to open output file [BrevixTable.cfg]; function aborted";
    EXPECT_EQ(modals.texts(), std::vector<std::string>{error});
    EXPECT_EQ(findControl<QLineEdit>(*window, 1009)->text().toStdString(), error);
    EXPECT_FALSE(findControl<QCheckBox>(*window, 1010)->isChecked());
}

TEST_F(WindowCommands, EnterIssuesStartWhichChecksTheBoxes) {
    auto window = makeWindow();
    window->linkWindow().writeBox(ConnectBox::Host, "");
    window->show();
    findControl(*window, 1009)->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &enter);
    EXPECT_EQ(modals.texts(),
              std::vector<std::string>{"WARNING: host name of Tavrel must be specified"});
    EXPECT_TRUE(findControl(*window, 1)->isEnabled());
}

TEST_F(WindowCommands, StartConnectsAndTheServersMessagesReachTheBoard) {
    LoopbackServer server({"1003,ok", "1008,7001,Ann Lee,READY,2001,0,0,IDLE,Q1"});
    const std::string port = "-port" + std::to_string(server.port());
    auto window = makeWindow({"-host127.0.0.1", port.c_str(), "-timer5"});
    findControl<QPushButton>(*window, 1)->click();

    for (int id : {1, 1001, 1002, 1003}) EXPECT_FALSE(findControl(*window, id)->isEnabled()) << id;
    auto* timer = window->findChild<QTimer*>(QStringLiteral("refreshTimer"));
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5000);

    auto* status = findControl<QLineEdit>(*window, 1009);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return status->text() == "Registration to server succeeded" &&
                   window->grid().getCellText(1, 0) != nullptr;
        },
        kLinkSideWaitMs));
    EXPECT_STREQ(window->grid().getCellText(1, 1), "Ann Lee");
    EXPECT_EQ(server.registration(), std::string("\xFF\xFF"
                                                 "00121002,2"));

    modals.answerWith(QMessageBox::Yes);
    findControl<QPushButton>(*window, 2)->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.clientClosed(); }, kLinkSideWaitMs))
        << "Exit closes the connection";
    EXPECT_EQ(modals.texts(), std::vector<std::string>{"Are you sure to exit now?"});
}

}  // namespace
