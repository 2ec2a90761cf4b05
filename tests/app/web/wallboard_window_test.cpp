// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QTcpServer>
#include <string>

#include "app/wallboard_shell.h"
#include "app/web/wallboard_server_rig.h"
#include "app/window_fixture.h"

namespace {

// A port nothing listens on now.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

TEST_F(WindowTest, WithoutWebNoWallboardIsMade) {
    auto window = makeWindow({"-host127.0.0.1"});
    EXPECT_EQ(window->findChild<WallboardShell*>(), nullptr);
    EXPECT_TRUE(window->findChildren<QTcpServer*>().isEmpty());
}

TEST_F(WindowTest, AWallboardOffLoopbackWithoutATokenIsNotStarted) {
    const std::string web = "-web" + std::to_string(freePort());
    testing::internal::CaptureStderr();
    auto window = makeWindow({"-host127.0.0.1", web.c_str(), "-webhost192.168.1.20"});
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(window->findChild<WallboardShell*>(), nullptr);
    EXPECT_NE(printed.find("needs -webtoken"), std::string::npos) << printed;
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
    ASSERT_TRUE(runUntil([&] {
        received += socket.readAll().toStdString();
        return received.find("\"agents\":0}") != std::string::npos;
    }));
    EXPECT_EQ(received.rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_NE(received.find("\"link\":\"NOT CONNECTED\""), std::string::npos);
}

}  // namespace
