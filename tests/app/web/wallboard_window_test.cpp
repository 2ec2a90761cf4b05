// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTcpServer>
#include <QTest>
#include <filesystem>
#include <string>

#include "app/control_ids.h"
#include "app/dialog_template.h"
#include "app/wallboard_shell.h"
#include "app/web/wallboard_server_rig.h"
#include "app/window_fixture.h"

namespace {

// A port nothing listens on now.
quint16 freePort() {
    // The system picks a free port. The probe closes as it goes out of scope, so nothing listens
    // there when the window starts.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

TEST_F(WindowTest, WithoutWebNoWallboardIsMade) {
    auto window = makeWindow({"-host127.0.0.1"});
    EXPECT_EQ(window->findChild<WallboardShell*>(), nullptr);
    // Without -web no TCP server of any kind is made.
    EXPECT_TRUE(window->findChildren<QTcpServer*>().isEmpty());
}

// The link state's tooltip as the window shows it when asked.
QString linkStateTip(const QWidget& window) {
    auto* indicator = window.findChild<QLabel*>(QStringLiteral("linkState"));
    // The tooltip is read after a ToolTip help event has reached the indicator, as when the
    // pointer rests on it.
    QHelpEvent ask(QEvent::ToolTip, QPoint(1, 1), indicator->mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(indicator, &ask);
    return indicator->toolTip();
}

// Every day's debug log in the working directory, one after the other.
std::string debugLogs(const TempWorkDir& workDir) {
    std::string logs;
    // Every .debug file is read, so the check does not depend on which day's file took the entry.
    for (const auto& entry : std::filesystem::directory_iterator(workDir.path()))
        if (entry.path().extension() == ".debug")
            logs += workDir.read(entry.path().filename().string());
    return logs;
}

// A refusal is told where the supervisor looks, without a box: on the status line, in the
// link state's tooltip and in the debug log.
TEST_F(WindowTest, AWallboardThatCannotStartSaysWhyWithoutABox) {
    QTcpServer taken;
    // Holds a port so that -web on it fails to bind.
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    const std::string inUse = "-web" + std::to_string(taken.serverPort());
    const std::string web = "-web" + std::to_string(freePort());
    // 128 characters, one more than the 127 allowed.
    const std::string longToken = "-webtoken" + std::string(128, 't');
    struct Refusal {
        std::vector<const char*> switches;
        const char* reason;
    };
    // A host other than loopback with no token, a port already taken, a zero port, letters, digits
    // followed by letters, and a token one character too long.
    const Refusal refusals[] = {
        {{web.c_str(), "-webhost0.0.0.0"}, "an address other than 127.x.x.x needs -webtoken"},
        {{inUse.c_str()}, "Wallboard not started: 127.0.0.1:"},
        {{"-web0"}, "-web needs a port of 1 to 65535"},
        {{"-webabc"}, "-web needs a port of 1 to 65535"},
        {{"-web18093abc"}, "-web needs a port of 1 to 65535"},
        {{web.c_str(), longToken.c_str()}, "-webtoken may have at most 127 characters"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.reason);
        // -debug makes the refusal go to the debug log as well.
        std::vector<const char*> arguments = {"-host127.0.0.1", "-debug"};
        arguments.insert(arguments.end(), refusal.switches.begin(), refusal.switches.end());
        testing::internal::CaptureStderr();
        auto window = makeWindow(arguments);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(window->findChild<WallboardShell*>(), nullptr);
        const QString status = findControl<QLineEdit>(*window, kIdStatusLine)->text();
        EXPECT_TRUE(status.contains(QLatin1String(refusal.reason))) << status.toStdString();
        EXPECT_TRUE(status.startsWith(QLatin1String("Wallboard not started: ")));
        // The tooltip holds the whole status text, not only the reason.
        EXPECT_TRUE(linkStateTip(*window).contains(status));
        EXPECT_NE(debugLogs(workDir).find(status.toStdString()), std::string::npos);
        EXPECT_NE(printed.find(status.toStdString()), std::string::npos) << printed;
        // None of the refusals opens a modal box.
        EXPECT_TRUE(modals.shown.empty());
    }
}

// The whole token works, up to its capacity; one character more is refused, not cut.
TEST_F(WindowTest, ATokenOfItsFullCapacityWorksWhole) {
    const quint16 port = freePort();
    const std::string web = "-web" + std::to_string(port);
    // Exactly 127 characters, the most allowed.
    const std::string token(127, 't');
    const std::string tokenSwitch = "-webtoken" + token;
    auto window = makeWindow({"-host127.0.0.1", web.c_str(), tokenSwitch.c_str()});
    ASSERT_NE(window->findChild<WallboardShell*>(), nullptr);
    EXPECT_TRUE(linkStateTip(*window).endsWith(
        QStringLiteral("Wallboard on http://127.0.0.1:%1/").arg(port)));
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    // The cookie carries all 127 characters; anything but the whole token would be refused rather
    // than give 200.
    const std::string request =
        "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: brevix_wallboard=" + token + "\r\n\r\n";
    socket.write(request.data(), static_cast<qint64>(request.size()));
    std::string received;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            received += socket.readAll().toStdString();
            // The closing part of the health body: zero agents, since no link has fed the board.
            return received.find("\"agents\":0}") != std::string::npos;
        },
        kWebWaitMs));
    EXPECT_EQ(received.rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(WindowTest, WithWebTheBoardIsServedOnLoopback) {
    const quint16 port = freePort();
    const std::string web = "-web" + std::to_string(port);
    auto window = makeWindow({"-host127.0.0.1", web.c_str()});
    ASSERT_NE(window->findChild<WallboardShell*>(), nullptr);
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    socket.write("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    std::string received;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            received += socket.readAll().toStdString();
            return received.find("\"agents\":0}") != std::string::npos;
        },
        kWebWaitMs));
    EXPECT_EQ(received.rfind("HTTP/1.1 200", 0), 0u);
    // Only -host is given and no link is started, so the board reports NOT CONNECTED.
    EXPECT_NE(received.find("\"link\":\"NOT CONNECTED\""), std::string::npos);
}

}  // namespace
