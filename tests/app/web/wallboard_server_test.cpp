// SPDX-License-Identifier: MIT
#include "app/web/wallboard_server.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "app/web/live_viewer.h"
#include "app/web/wallboard_server_rig.h"

namespace {

// Token for every guarded rig in this file; the query parameter and the wallboard cookie below
// each carry it whole.
constexpr const char* kToken = "k3y-0f-the-wallboard";

// Substring test for heads and bodies where only part of the text is fixed, such as headers around
// a port that changes from run to run.
bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(WallboardServer, WithATokenAnswersNothingButUnauthorisedToAViewerWithoutIt) {
    WallboardServerRig rig(kToken);
    ASSERT_TRUE(rig.started);
    // One agent is placed before any request, so the /health answer below reports exactly one
    // agent.
    rig.web.receive(BoardRig::body("A0", "READY"));
    // Each path is refused the same way, including an unknown one that would otherwise be a 404
    // and a wrong token in the query: the token check comes before any routing, and nothing of the
    // page leaks in the body.
    for (const char* target :
         {"/", "/health", "/wallboard.js", "/?token=wrong-token-of-length", "/nothing"}) {
        const HttpAnswer answer = rig.get(target);
        EXPECT_EQ(answer.status, 401) << target;
        EXPECT_EQ(answer.body, "") << target;
    }
    // A wrong token in the cookie is refused just as one in the query is.
    EXPECT_EQ(rig.get("/", "Cookie: brevix_wallboard=wrong-token-of-length\r\n").status, 401);

    // The token given once is kept in the cookie and leaves the address: the page is sent to
    // its own address without it, with the page's other settings.
    const HttpAnswer first = rig.get(std::string("/?queue=Q1&token=") + kToken + "&colors=1");
    // The good query token earns a 303 rather than the page. Location keeps queue and colors in
    // their order and drops only the token.
    EXPECT_EQ(first.status, 303);
    EXPECT_TRUE(has(first.head, std::string("Set-Cookie: brevix_wallboard=") + kToken +
                                    "; Path=/; HttpOnly; SameSite=Strict"));
    EXPECT_TRUE(has(first.head, "\r\nLocation: /?queue=Q1&colors=1\r\n")) << first.head;
    // With the token as the only parameter, the Location is the bare path, with no trailing
    // question mark.
    EXPECT_TRUE(has(rig.get(std::string("/?token=") + kToken).head, "\r\nLocation: /\r\n"));

    const std::string cookie = std::string("Cookie: brevix_wallboard=") + kToken + "\r\n";
    // The cookie alone now admits the page, with the settings taken from the query.
    const HttpAnswer page = rig.get("/?queue=Q1&colors=1", cookie);
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(has(page.body, "<script src=\"/wallboard.js\""));
    const HttpAnswer health = rig.get("/health", cookie);
    EXPECT_EQ(health.status, 200);
    // The whole body is fixed: the link state the rig set ("LIVE", not stale) and the one agent
    // received above.
    EXPECT_EQ(health.body, "{\"link\":\"LIVE\",\"stale\":false,\"agents\":1}");

    // The live feed: closed at once without the token, a snapshot with it.
    LiveViewer stranger(rig.url("/live"));
    LiveViewer viewer(rig.url("/live"), QByteArray("brevix_wallboard=") + kToken);
    // Both conditions are awaited together under one bound: the stranger's socket closed, and the
    // admitted viewer holding its first message.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return stranger.closed && !viewer.messages.empty(); }, kWebWaitMs));
    // The stranger is closed without ever getting a frame, not even a snapshot.
    EXPECT_TRUE(stranger.messages.empty());
    EXPECT_TRUE(has(viewer.messages.front(), "\"type\":\"snapshot\""));
}

TEST(WallboardServer, AnswersOnlyGetAndNoRequestChangesTheBoard) {
    WallboardServerRig rig;
    ASSERT_TRUE(rig.started);
    rig.web.receive(BoardRig::body("A0", "READY"));
    // Compared at the end to show that no request body reached the feed.
    const FeedPosition before = rig.web.feed.position();
    for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS", "HEAD"}) {
        for (const char* target : {"/", "/health", "/live"}) {
            // A well-formed agent record that would log A0 out if any method handed it to the
            // board.
            const std::string body = "1008,A0,Name,LOGGEDOUT,2001,0,0,IDLE,Q1";
            const HttpAnswer answer = rig.exchange(
                std::string(method) + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
            // Six methods on three paths make 18 requests, each on a new connection. Every one
            // gets 405 naming GET as the only allowed method, HEAD included.
            EXPECT_EQ(answer.status, 405) << method << " " << target;
            EXPECT_TRUE(has(answer.head, "Allow: GET")) << method << " " << target;
        }
    }
    // After all the refusals the server still answers plain GETs.
    EXPECT_EQ(rig.get("/health").status, 200);
    EXPECT_EQ(rig.get("/").status, 200);
    // The board is untouched: the same feed position, one record, A0 not logged out, and the grid
    // cell still showing READY.
    EXPECT_TRUE(rig.web.feed.position() == before);
    EXPECT_EQ(rig.web.board.table.count(), 1);
    EXPECT_EQ(rig.web.board.table.record(0).loggedout, 0);
    EXPECT_EQ(rig.web.shown.text(1, 2), "READY");
}

TEST(WallboardServer, RefusesTheSixtyFifthViewerWithServiceUnavailable) {
    WallboardServerRig rig;
    ASSERT_TRUE(rig.started);
    // Held by unique_ptr so that pop_back below destroys one viewer, which closes its connection.
    std::vector<std::unique_ptr<LiveViewer>> viewers;
    for (int i = 0; i < WallboardViewers::kMaxViewers; ++i)
        viewers.push_back(std::make_unique<LiveViewer>(rig.url("/live")));
    // Each viewer counts only once its first message has arrived, which shows the server has taken
    // it in.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto& viewer : viewers)
                if (viewer->messages.empty()) return false;
            return true;
        },
        kWebWaitMs));
    // Exactly kMaxViewers, which is 64 as the test's name states.
    EXPECT_EQ(rig.server->viewers().count(), 64);
    // At capacity even a plain page request is refused with 503, not only a new live connection.
    const HttpAnswer answer = rig.get("/");
    EXPECT_EQ(answer.status, 503);
    // The sixty-fifth live connection is closed without a single message.
    LiveViewer extra(rig.url("/live"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return extra.closed; }, kWebWaitMs));
    EXPECT_TRUE(extra.messages.empty());

    viewers.pop_back();  // one leaves: room again
    // The server learns of the close asynchronously, so the count is awaited rather than read at
    // once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.server->viewers().count() == 63; }, kWebWaitMs));
    EXPECT_EQ(rig.get("/").status, 200);
}

TEST(WallboardServer, RefusesARequestPastItsSizeLimit) {
    WallboardServerRig rig;
    ASSERT_TRUE(rig.started);
    // One header of 10000 bytes pushes the request past the limit; the answer is 431 rather than a
    // dropped connection.
    const HttpAnswer answer = rig.get("/", "X-Filler: " + std::string(10000, 'f') + "\r\n");
    EXPECT_EQ(answer.status, 431);
}

TEST(WallboardServer, WithoutATokenAnswersOnlyRequestsForLoopbackOrLocalhost) {
    WallboardServerRig open;
    ASSERT_TRUE(open.started);
    const std::string port = std::to_string(open.port());
    const auto getAs = [](const WallboardServerRig& rig, const std::string& host,
                          const std::string& target) {
        return rig.exchange("GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
    };
    // "localhost" with the port is admitted as well as the loopback address.
    EXPECT_EQ(getAs(open, "localhost:" + port, "/").status, 200);
    for (const char* target : {"/", "/health", "/wallboard.js"}) {
        // Any other host name is refused with 403 and an empty body, whatever the path.
        const HttpAnswer answer = getAs(open, "rebound.example:" + port, target);
        EXPECT_EQ(answer.status, 403) << target;
        EXPECT_EQ(answer.body, "") << target;
    }
    // A complete WebSocket upgrade under a foreign Host is refused too, and no viewer is counted
    // for it.
    const HttpAnswer upgrade = open.exchange(
        "GET /live HTTP/1.1\r\nHost: rebound.example\r\nUpgrade: websocket\r\n"
        "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
        "Sec-WebSocket-Version: 13\r\n\r\n");
    EXPECT_EQ(upgrade.status, 403);
    EXPECT_EQ(open.server->viewers().count(), 0);

    // A token is what guards a board served to other names.
    WallboardServerRig guarded(kToken);
    ASSERT_TRUE(guarded.started);
    // With a token the host name is not checked: a foreign Host that brings the right token gets
    // the usual 303.
    EXPECT_EQ(getAs(guarded, "wallboard.example", std::string("/?token=") + kToken).status, 303);
}

TEST(WallboardServer, ClosesAConnectionThatBringsNoWholeRequestInTimeButNotALiveViewer) {
    WallboardViewers::Timing timing;
    // A short request time-out keeps the test fast; the viewer below must outlive it.
    timing.requestMs = 300;
    WallboardServerRig rig("", timing);
    ASSERT_TRUE(rig.started);
    // Connected before the clock starts, so its own request is whole long before the 300 ms run
    // out.
    LiveViewer viewer(rig.url("/live"));

    // A request trickled in, a byte now and then, and a connection left idle after its answer.
    QTcpSocket trickle;
    QTcpSocket idle;
    for (QTcpSocket* socket : {&trickle, &idle})
        socket->connectToHost(QStringLiteral("127.0.0.1"), rig.port());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return trickle.state() == QAbstractSocket::ConnectedState &&
                   idle.state() == QAbstractSocket::ConnectedState;
        },
        kWebWaitMs));
    // A whole request followed by silence: it is answered, then the connection is closed by the
    // time-out.
    idle.write("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // No final blank line, so this request never becomes whole, even with every byte sent.
    const std::string request = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    QElapsedTimer timer;
    timer.start();
    std::string trickled;
    std::string idleAnswer;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // One byte is due every 50 ms. For example, at 200 ms four bytes are due; the 33 bytes
            // would take about 1.65 s, far past the 300 ms time-out.
            const std::size_t due = static_cast<std::size_t>(timer.elapsed() / 50);
            // At most one byte per poll, so the connection is never quiet for long yet never
            // completes.
            if (trickled.size() < std::min(due, request.size())) {
                trickled += request[trickled.size()];
                trickle.write(&trickled.back(), 1);
            }
            // Read on each poll so the answer is kept even after the server closes the connection.
            idleAnswer += idle.readAll().toStdString();
            return trickle.state() == QAbstractSocket::UnconnectedState &&
                   idle.state() == QAbstractSocket::UnconnectedState;
        },
        kWebWaitMs));
    // The trickle closes even though a byte keeps arriving every 50 ms, so new bytes do not
    // restart the time-out. The 250 ms floor leaves slack below the 300 ms set.
    EXPECT_GE(timer.elapsed(), 250);
    // The trickler is told why with a 408 before the close.
    EXPECT_TRUE(has(trickle.readAll().toStdString(), "HTTP/1.1 408 Request Timeout"));
    EXPECT_TRUE(has(idleAnswer, "HTTP/1.1 200"));

    // The live viewer came well before the request time ran out and is still served.
    // The request time-out passes: a live viewer must outlast it, which only the time passing
    // can show.
    QTest::qWait(400);
    EXPECT_FALSE(viewer.closed);
    EXPECT_EQ(rig.server->viewers().count(), 1);
    const std::size_t before = viewer.messages.size();
    // A change made after the time-out has passed still reaches the live viewer.
    rig.web.receive(BoardRig::body("A0", "READY"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewer.messages.size() > before; }, kWebWaitMs));
}

// One answer per refused upgrade, the connection then closed, and nothing on the standard
// error however many are refused.
TEST(WallboardServer, ARefusedUpgradeGetsOneAnswerAndWritesNothing) {
    WallboardServerRig rig(kToken);
    ASSERT_TRUE(rig.started);
    const std::string cookie = std::string("Cookie: brevix_wallboard=") + kToken + "\r\n";
    // Upgrade headers that each refusal below takes whole or leaves out in part.
    const std::string upgrade =
        "Upgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";
    struct Refusal {
        std::string target;
        std::string headers;
        int status;
    };
    // No cookie gives 401, a foreign Origin gives 403 even with the cookie, an unknown path gives
    // 404, and an upgrade without key and version gives 400.
    const Refusal refusals[] = {
        {"/live", upgrade, 401},
        {"/live", upgrade + cookie + "Origin: http://elsewhere.example\r\n", 403},
        {"/nothing", upgrade + cookie, 404},
        {"/live", "Upgrade: websocket\r\nConnection: Upgrade\r\n" + cookie, 400},
    };
    // Ten of each at once, as many as are answered together.
    struct Exchange {
        std::unique_ptr<QTcpSocket> socket;
        const Refusal* refusal;
        std::string received;
    };
    std::vector<Exchange> exchanges;
    // Captured from here on, so any line the server writes while refusing shows up in the check at
    // the end.
    testing::internal::CaptureStderr();
    // All 40 requests are written before any answer is read, so the refusals are handled at the
    // same time.
    for (int round = 0; round < 10; ++round) {
        for (const Refusal& refusal : refusals) {
            Exchange& exchange =
                exchanges.emplace_back(Exchange{std::make_unique<QTcpSocket>(), &refusal, {}});
            exchange.socket->connectToHost(QStringLiteral("127.0.0.1"), rig.port());
            const std::string request = "GET " + refusal.target +
                                        " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + refusal.headers +
                                        "\r\n";
            exchange.socket->write(request.data(), static_cast<qint64>(request.size()));
        }
    }
    // Uses the default time-out of QTest::qWaitFor; it reads every socket on each poll so nothing
    // is lost at the close.
    const bool allClosed = QTest::qWaitFor([&] {
        bool closed = true;
        for (Exchange& exchange : exchanges) {
            exchange.received += exchange.socket->readAll().toStdString();
            closed = closed && exchange.socket->state() == QAbstractSocket::UnconnectedState;
        }
        return closed;
    });
    EXPECT_TRUE(allClosed);
    for (Exchange& exchange : exchanges) {
        const std::string& received = exchange.received;
        // rfind at position 0 tests that the reply begins with the expected status line.
        EXPECT_EQ(received.rfind("HTTP/1.1 " + std::to_string(exchange.refusal->status), 0), 0u)
            << exchange.refusal->target << ": " << received;
        // No second status line anywhere after the first: one answer per connection.
        EXPECT_EQ(received.find("HTTP/1.1", 1), std::string::npos) << received;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // None of the refused upgrades became a viewer.
    EXPECT_EQ(rig.server->viewers().count(), 0);
}

TEST(WallboardServer, SendsChangesAtMostTenTimesASecond) {
    WallboardServerRig rig;
    ASSERT_TRUE(rig.started);
    LiveViewer viewer(rig.url("/live"));
    // The first message is the snapshot; it is left out of the count below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer.messages.empty(); }, kWebWaitMs));
    QElapsedTimer timer;
    timer.start();
    int change = 0;
    // A change every time the event loop comes round, for a second.
    while (timer.elapsed() < 1000) {
        // A0 alternates between ACD and READY, so every receive is a real change.
        rig.web.receive(BoardRig::body("A0", change++ % 2 ? "READY" : "ACD"));
        // Lets the server's timers and sockets run between changes, as a busy event loop would.
        QCoreApplication::processEvents();
    }
    const qint64 elapsedMs = timer.elapsed();
    // What was held back goes out within a tenth of a second; no message says it is the last,
    // so the count is taken once that time has passed.
    QTest::qWait(150);
    // Minus the snapshot, leaving only the change messages.
    const std::size_t sent = viewer.messages.size() - 1;
    EXPECT_GT(change, 100);
    EXPECT_GE(sent, 3u);
    // Ten per second over the measured time plus two for slack at its edges. For example, 1000 ms
    // allows at most 12.
    EXPECT_LE(sent, static_cast<std::size_t>(elapsedMs / 100 + 2));
    EXPECT_TRUE(has(viewer.messages.back(), "\"type\":\"changes\""));
}

}  // namespace

namespace {

// /api/queues over TCP: the figures of the rows shown, under the same access rules as the
// rest of the wallboard.
TEST(WallboardServerQueues, AnswersTheQueueFiguresOfTheShownRowsToAnAdmittedViewer) {
    WallboardServerRig rig(kToken);
    ASSERT_TRUE(rig.started);
    // Figures computed from the board's table as the renderer shows it.
    QueueFigures figures{rig.web.board.table, rig.web.renderer};
    EXPECT_EQ(rig.get("/api/queues").status, 401);
    const std::string cookie = std::string("Cookie: brevix_wallboard=") + kToken + "\r\n";
    EXPECT_EQ(rig.get("/api/queues", cookie).status, 404);  // not told of any figures

    // Only from here on does /api/queues exist, with the board's clock stamping each answer.
    rig.server->answerQueuesFrom(figures, rig.web.board.clock);
    // A1 becomes READY at time 1000 and is read at 1060, which gives the 60 seconds below.
    rig.web.board.clock.now = 1000;
    // Two queues split at '|'; the quote in the second name shows up escaped in the JSON.
    rig.web.receive(BoardRig::body("A1", "READY", "IDLE", "Sales|Sup\"port"));
    // A2 is logged out and then hidden, so the Night queue is absent: figures come only from rows
    // that are shown.
    rig.web.receive(BoardRig::body("A2", "LOGGEDOUT", "IDLE", "Night"));
    rig.web.board.settings.hideLoggedOut = 1;
    rig.web.placement.refreshAgentRows();
    rig.web.board.clock.now = 1060;
    // Setting up the route does not lift the token check.
    EXPECT_EQ(rig.get("/api/queues").status, 401);
    const HttpAnswer answer = rig.get("/api/queues", cookie);
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(has(answer.head, "Content-Type: application/json")) << answer.head;
    // Nobody is on a call, so longestAcd is null in both queues.
    EXPECT_EQ(answer.body,
              "{\"time\":1060,\"queues\":["
              "{\"queue\":\"Sales\",\"loggedIn\":1,\"ready\":1,\"onCall\":0,\"afterCall\":0,"
              "\"notReady\":0,\"longestReady\":{\"agent\":\"Name A1\",\"seconds\":60},"
              "\"longestAcd\":null},"
              "{\"queue\":\"Sup\\\"port\",\"loggedIn\":1,\"ready\":1,\"onCall\":0,\"afterCall\":0,"
              "\"notReady\":0,\"longestReady\":{\"agent\":\"Name A1\",\"seconds\":60},"
              "\"longestAcd\":null}],\"complete\":true}");
}

}  // namespace

// -history hands the server the day's totals: /api/day answers them, under the same rules as
// every other answer; without -history there is no such page.
TEST(WallboardServer, AnswersTheDayOnlyWhenTheRecordGivesIt) {
    WallboardServerRig rig;
    ASSERT_TRUE(rig.started);
    // Until a day answer is set, the path does not exist.
    EXPECT_EQ(rig.get("/api/day").status, 404);
    // The callback's string is sent as the body exactly as it comes.
    rig.server->setDayAnswer([] { return std::string("{\"agents\":[]}"); });
    const HttpAnswer day = rig.get("/api/day");
    EXPECT_EQ(day.status, 200);
    EXPECT_TRUE(has(day.head, "Content-Type: application/json")) << day.head;
    EXPECT_EQ(day.body, "{\"agents\":[]}");

    WallboardServerRig guarded(kToken);
    guarded.server->setDayAnswer([] { return std::string("{\"agents\":[]}"); });
    // A day answer behind a token is refused without the cookie, like any other page.
    EXPECT_EQ(guarded.get("/api/day").status, 401);
}
