// SPDX-License-Identifier: MIT
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <string>

#include "app/web/live_viewer.h"
#include "app/web/wallboard_server_rig.h"

namespace {

// A viewer that opens the live feed and then never reads a byte, with a receive buffer as
// small as the system allows, so everything sent to it piles up at the server.
class StalledViewer {
  public:
    explicit StalledViewer(quint16 port) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int small = 1024;
        setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        const std::string upgrade =
            "GET /live HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
            "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
            "Sec-WebSocket-Version: 13\r\n\r\n";
        connected_ = connected_ && ::send(socket_, upgrade.data(), upgrade.size(), 0) ==
                                       static_cast<ssize_t>(upgrade.size());
    }
    ~StalledViewer() { ::close(socket_); }
    bool connected() const { return connected_; }

  private:
    int socket_ = -1;
    bool connected_ = false;
};

// Every agent's row changes on every call, with long texts, so each message is large.
void churn(WebRig& web, int round) {
    const std::string queues = std::string(200, 'Q') + std::to_string(round);
    for (int agent = 0; agent < 200; ++agent) {
        web.receive(BoardRig::body(BoardRig::numberedId(agent), round % 2 ? "READY" : "ACD", "IDLE",
                                   queues));
    }
}

TEST(SlowViewer, AViewerThatNeverReadsIsHeldToItsBoundAndTheOthersStayLive) {
    WallboardViewers::Timing timing;
    timing.queueBytes = 128 * 1024;
    timing.viewerBytesPerSecond = 64 << 20;  // ten a second, however large
    WallboardServerRig rig("", timing);
    ASSERT_TRUE(rig.started);
    churn(rig.web, 0);
    StalledViewer stalled(rig.port());
    ASSERT_TRUE(stalled.connected());
    LiveViewer live(rig.url("/live"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.server->viewers().count() == 2; }, kWebWaitMs));

    // Churn for three seconds at least, and on a slow machine until as much was done as a fast
    // one does in them: several dozen messages of some 60 kB made for the stalled viewer, far
    // more than its bound, and ten sent to the live one.
    QElapsedTimer churning;
    churning.start();
    qint64 mostHeld = 0;
    std::size_t largestMessage = 0;
    int round = 1;
    // One round of churn, and what it left held and sent so far.
    auto churnOnce = [&] {
        churn(rig.web, round++);
        mostHeld = std::max(mostHeld, rig.server->viewers().heldBytes());
        for (const std::string& message : live.messages)
            largestMessage = std::max(largestMessage, message.size());
    };
    auto churnedEnough = [&] {
        return churning.elapsed() >= 3000 && round > 30 && live.messages.size() >= 10;
    };
    // A churn at every turn of the event loop, with no pause between them (QTest::qWaitFor
    // would sleep 10 ms after each turn, and the server would see a gentler stream).
    churnOnce();
    while (!churnedEnough() && churning.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        churnOnce();
    }
    EXPECT_TRUE(churnedEnough()) << round << " rounds, " << live.messages.size() << " messages";

    // What the stalled viewer holds stays within the queue's bound, the socket's share and one
    // message.
    EXPECT_GT(largestMessage, 40000u);
    EXPECT_LE(mostHeld, static_cast<qint64>(timing.queueBytes) + WallboardViewers::kSocketLowWater +
                            2 * static_cast<qint64>(largestMessage));
    EXPECT_FALSE(live.closed);
}

TEST(SlowViewer, AViewerThatAnswersNoPingIsDroppedAfterTheIdleTime) {
    WallboardViewers::Timing timing;
    timing.pingMs = 50;
    timing.idleMs = 400;
    WallboardServerRig rig("", timing);
    ASSERT_TRUE(rig.started);
    StalledViewer stalled(rig.port());
    LiveViewer live(rig.url("/live"));  // answers pings by itself
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.server->viewers().count() == 2; }, kWebWaitMs));
    // Half the idle time passes: nothing but that time passing shows that the stalled viewer
    // is kept until the idle time is up.
    QTest::qWait(200);
    EXPECT_EQ(rig.server->viewers().count(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.server->viewers().count() == 1; }, 2000));
    // More than the idle time again: the live viewer, which answers the pings, stays.
    QTest::qWait(500);
    EXPECT_FALSE(live.closed);
    EXPECT_EQ(rig.server->viewers().count(), 1);
}

}  // namespace
