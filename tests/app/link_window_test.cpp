// SPDX-License-Identifier: MIT
// The server link through the real main window: the window while Start waits for an
// unreachable server, and a server that floods it with refused registrations.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/agent_msg_event.h"
#include "app/dialog_template.h"
#include "link/loopback_connection.h"
#include "link/nested_message_boxes.h"
#include "loopback_server.h"
#include "window_fixture.h"

namespace {

using LinkThroughWindow = WindowTest;

// Counts the events of one type that reach a widget.
class EventCounter final : public QObject {
  public:
    EventCounter(QObject& watched, QEvent::Type type) : type_(type) {
        watched.installEventFilter(this);
    }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        markTakenOver(event);  // a hand-over from the reader reaches this filter first
        if (event->type() == type_) ++count;
        return false;
    }

  private:
    QEvent::Type type_;
};

// How many message boxes with a text that begins with `prefix` are open at once, at most.
class OpenBoxWatch final : public QObject {
  public:
    explicit OpenBoxWatch(std::string prefix) : prefix_(std::move(prefix)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    int open = 0;
    int deepest = 0;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(object);
        if (box == nullptr || !box->text().toStdString().starts_with(prefix_)) return false;
        if (event->type() == QEvent::Show) deepest = std::max(deepest, ++open);
        if (event->type() == QEvent::Hide) --open;
        return false;
    }

  private:
    std::string prefix_;
};

// A listener whose queue is full and that never accepts: connecting to it hangs until the
// connect bound.
class NeverAcceptingServer {
  public:
    NeverAcceptingServer() {
        for (auto& socket : queued_) {
            if (connect2server(loopbackAddress(), listener_.port(), &socket, 300) != 0) break;
        }
    }
    int32_t port() const { return listener_.port(); }

  private:
    LoopbackListener listener_{0};
    std::shared_ptr<ConnectionSocket> queued_[4];
};

char* heapText(const char* text) {
    char* block = new char[std::strlen(text) + 1];
    std::strcpy(block, text);
    return block;
}

TEST_F(LinkThroughWindow,
       StartWaitingForAnUnreachableServerKeepsTheWindowAliveButTakesNoSecondStart) {
    const NeverAcceptingServer full;
    const std::string port = "-port" + std::to_string(full.port());
    auto window = makeWindow({"-host127.0.0.1", port.c_str()});
    window->show();
    auto* start = findControl<QPushButton>(*window, 1);
    auto* status = findControl<QLineEdit>(*window, 1009);

    bool starting = false;
    int ticksMeanwhile = 0;
    std::string statusMeanwhile;
    EventCounter paints(*window, QEvent::Paint);
    int paintsBefore = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!starting) return;
        if (++ticksMeanwhile == 1) {
            paintsBefore = paints.count;
            std::thread reader([target = window->core().parts().settings.mainWindow] {
                HandOverPlace none;
                target->postAgentMsg(heapText("**SYSMSG**WARNING-socket read error [meanwhile]"),
                                     AGENTMSG_SYSMSG, none);
            });
            reader.join();
            // A screen reader presses Start again: no input event, so only a guard stops it.
            QAccessibleInterface* button = QAccessible::queryAccessibleInterface(start);
            button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        window->update();
        statusMeanwhile = status->text().toStdString();
    });
    ticker.start(50);
    starting = true;
    start->click();
    starting = false;

    EXPECT_GT(ticksMeanwhile, 20);  // the wait lasts the 10-s connect bound
    EXPECT_GT(paints.count, paintsBefore + 10);
    EXPECT_EQ(statusMeanwhile, "WARNING-socket read error [meanwhile]");
    const std::string expected = "ERROR: connect2server(127.0.0.1:" + std::to_string(full.port()) +
                                 ") failed; error[connect() function error]";
    QCoreApplication::processEvents();  // a second Start's animated click would come now
    EXPECT_EQ(modals.texts(), std::vector<std::string>{expected});
    for (int id : {1, 1001, 1002, 1003}) EXPECT_TRUE(findControl(*window, id)->isEnabled()) << id;
}

TEST_F(LinkThroughWindow, ExitWhileStartWaitsForItsConnectionEndsAtOnceWithoutASecondStart) {
    const NeverAcceptingServer full;
    const std::string port = "-port" + std::to_string(full.port());
    auto window = makeWindow({"-host127.0.0.1", port.c_str()});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* start = findControl<QPushButton>(*window, 1);
    auto* exitButton = findControl<QPushButton>(*window, 2);
    auto* hostBox = findControl<QLineEdit>(*window, 1001);
    modals.answerWith(QMessageBox::Yes);

    QElapsedTimer clock;
    qint64 exitClickedAt = -1;
    QTimer::singleShot(300, [&] {
        // The window takes input meanwhile; a second Start does nothing.
        hostBox->setFocus();
        QTest::keyClicks(hostBox, "x");
        QTest::mouseClick(start, Qt::LeftButton);
        exitClickedAt = clock.elapsed();
        QTest::mouseClick(exitButton, Qt::LeftButton);
    });
    clock.start();
    start->click();
    const qint64 startReturnedAt = clock.elapsed();

    ASSERT_GE(exitClickedAt, 0);
    EXPECT_LT(startReturnedAt - exitClickedAt, 1000) << "the 10-s attempt was given up";
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(hostBox->text(), "127.0.0.1x");
    // The exit question only: no report of the connection given up, no second Start.
    ASSERT_EQ(modals.texts().size(), 1u);
    EXPECT_TRUE(modals.texts()[0].starts_with("Are you sure")) << modals.texts()[0];
}

TEST_F(LinkThroughWindow, FloodOfRefusedRegistrationsOpensOnlyAFewBoxesAndEndsTheLink) {
    const std::string refused = "Registration failed [flood]; please check error and restart";
    const std::string fatal = "Fatal error, connection closed; reset required\n[";
    LoopbackServer server(std::vector<std::string>(5000, "1003,failed,flood"));
    const std::string port = "-port" + std::to_string(server.port());
    auto window = makeWindow({"-host127.0.0.1", port.c_str()});
    OpenBoxWatch refusals(refused);
    OpenBoxWatch fatals(fatal);
    modals.answerAfter(100);
    findControl<QPushButton>(*window, 1)->click();

    auto* status = findControl<QLineEdit>(*window, 1009);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return status->text() == "-threadReadSocketData is terminated" && refusals.open == 0 &&
                   fatals.open == 0;
        },
        30000));
    // The server may still be sending what the board no longer reads when the board is done.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.clientClosed(); }, 10000));
    EXPECT_GE(refusals.deepest, 2);  // the replies did come while a box was open
    EXPECT_LE(refusals.deepest, NestedMessageBoxes::kLimit);
    EXPECT_LE(fatals.deepest, NestedMessageBoxes::kLimit);
    int fatalBoxes = 0;
    for (const std::string& text : modals.texts()) {
        if (text.starts_with(fatal)) {
            ++fatalBoxes;
        } else {
            EXPECT_EQ(text, refused);
        }
    }
    EXPECT_EQ(fatalBoxes, 6);  // the reader's reports of the closed connection, each shown
    // Replies taken while boxes are open stack their boxes up to the bound and no further:
    // the rest are never shown one after another.
    EXPECT_LE(modals.texts().size(), 2u * NestedMessageBoxes::kLimit);
}

}  // namespace
