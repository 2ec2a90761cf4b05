// SPDX-License-Identifier: MIT
#include "app/web/wallboard_server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/web/wallboard_server_rig.h"

namespace {

constexpr const char* kToken = "k3y-0f-the-wallboard";

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(WallboardServer, WithATokenAnswersNothingButUnauthorisedToAViewerWithoutIt) {
    WallboardServerRig rig(kToken);
    ASSERT_TRUE(rig.started);
    rig.web.receive(BoardRig::body("A0", "READY"));
    for (const char* target :
         {"/", "/health", "/wallboard.js", "/?token=wrong-token-of-length", "/nothing"}) {
        const HttpAnswer answer = rig.get(target);
        EXPECT_EQ(answer.status, 401) << target;
        EXPECT_EQ(answer.body, "") << target;
    }
    EXPECT_EQ(rig.get("/", "Cookie: brevix_wallboard=wrong-token-of-length\r\n").status, 401);

    const HttpAnswer first = rig.get(std::string("/?token=") + kToken);
    EXPECT_EQ(first.status, 200);
    EXPECT_TRUE(has(first.head, std::string("Set-Cookie: brevix_wallboard=") + kToken +
                                    "; Path=/; HttpOnly; SameSite=Strict"));
    EXPECT_TRUE(has(first.body, "<script src=\"/wallboard.js\""));

    const std::string cookie = std::string("Cookie: brevix_wallboard=") + kToken + "\r\n";
    const HttpAnswer health = rig.get("/health", cookie);
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body, "{\"link\":\"LIVE\",\"stale\":false,\"agents\":1}");

    // The live feed: closed at once without the token, a snapshot with it.
    LiveViewer stranger(rig.url("/live"));
    LiveViewer viewer(rig.url("/live"), QByteArray("brevix_wallboard=") + kToken);
    ASSERT_TRUE(runUntil([&] { return stranger.closed && !viewer.messages.empty(); }));
    EXPECT_TRUE(stranger.messages.empty());
    EXPECT_TRUE(has(viewer.messages.front(), "\"type\":\"snapshot\""));
}

TEST(WallboardServer, AnswersOnlyGetAndNoRequestChangesTheBoard) {
    WallboardServerRig rig;
    ASSERT_TRUE(rig.started);
    rig.web.receive(BoardRig::body("A0", "READY"));
    const FeedPosition before = rig.web.feed.position();
    for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS", "HEAD"}) {
        for (const char* target : {"/", "/health", "/live"}) {
            const std::string body = "1008,A0,Name,LOGGEDOUT,2001,0,0,IDLE,Q1";
            const HttpAnswer answer = rig.exchange(
                std::string(method) + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
            EXPECT_EQ(answer.status, 405) << method << " " << target;
            EXPECT_TRUE(has(answer.head, "Allow: GET")) << method << " " << target;
        }
    }
    EXPECT_EQ(rig.get("/health").status, 200);
    EXPECT_EQ(rig.get("/").status, 200);
    EXPECT_TRUE(rig.web.feed.position() == before);
    EXPECT_EQ(rig.web.board.table.count(), 1);
    EXPECT_EQ(rig.web.board.table.record(0).loggedout, 0);
    EXPECT_EQ(rig.web.shown.text(1, 2), "READY");
}

TEST(WallboardServer, RefusesTheSixtyFifthViewerWithServiceUnavailable) {
    WallboardServerRig rig;
    ASSERT_TRUE(rig.started);
    std::vector<std::unique_ptr<LiveViewer>> viewers;
    for (int i = 0; i < WallboardViewers::kMaxViewers; ++i)
        viewers.push_back(std::make_unique<LiveViewer>(rig.url("/live")));
    ASSERT_TRUE(runUntil([&] {
        for (const auto& viewer : viewers)
            if (viewer->messages.empty()) return false;
        return true;
    }));
    EXPECT_EQ(rig.server->viewers().count(), 64);
    const HttpAnswer answer = rig.get("/");
    EXPECT_EQ(answer.status, 503);
    LiveViewer extra(rig.url("/live"));
    ASSERT_TRUE(runUntil([&] { return extra.closed; }));
    EXPECT_TRUE(extra.messages.empty());

    viewers.pop_back();  // one leaves: room again
    ASSERT_TRUE(runUntil([&] { return rig.server->viewers().count() == 63; }));
    EXPECT_EQ(rig.get("/").status, 200);
}

TEST(WallboardServer, RefusesARequestPastItsSizeLimit) {
    WallboardServerRig rig;
    ASSERT_TRUE(rig.started);
    const HttpAnswer answer = rig.get("/", "X-Filler: " + std::string(10000, 'f') + "\r\n");
    EXPECT_EQ(answer.status, 431);
}

TEST(WallboardServer, SendsChangesAtMostTenTimesASecond) {
    WallboardServerRig rig;
    ASSERT_TRUE(rig.started);
    LiveViewer viewer(rig.url("/live"));
    ASSERT_TRUE(runUntil([&] { return !viewer.messages.empty(); }));
    QElapsedTimer timer;
    timer.start();
    int change = 0;
    runUntil(
        [&] {
            rig.web.receive(BoardRig::body("A0", change++ % 2 ? "READY" : "ACD"));
            return false;
        },
        1000);
    const qint64 elapsedMs = timer.elapsed();
    runUntil([] { return false; }, 150);
    const std::size_t sent = viewer.messages.size() - 1;
    EXPECT_GT(change, 100);
    EXPECT_GE(sent, 3u);
    EXPECT_LE(sent, static_cast<std::size_t>(elapsedMs / 100 + 2));
    EXPECT_TRUE(has(viewer.messages.back(), "\"type\":\"changes\""));
}

}  // namespace
