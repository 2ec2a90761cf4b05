// SPDX-License-Identifier: MIT
// The wallboard of the real program against requests as attackers send them: over TCP on
// loopback, split into many small writes with pauses, connections held open without a
// request, WebSocket control frames. Memory is read from the board's /proc entry.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board_process.h"
#include "raw_connection.h"

namespace {

constexpr const char* kToken = "k3y-0f-the-wallboard";
constexpr const char* kAttacker = "127.0.0.2";
constexpr const char* kViewer = "127.0.0.1";
// What the board may grow by while it is attacked: far below what it held on to before.
constexpr long kGrowthBoundKb = 24 * 1024;

// Whether the board has grown by less than the bound: an attack goes on no further once it
// has shown the board holding on, so that a failing board does not take the machine's memory.
bool withinBound(long beforeKb, long mostKb) {
    return mostKb - beforeKb < kGrowthBoundKb;
}

void pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::string get(const std::string& target, const std::string& headers = "") {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

TEST(WallboardAttack, ARequestIsBoundedWholeHoweverItArrives) {
    BoardProcess board;
    ASSERT_TRUE(board.listening()) << board.errorOutput();

    // A request in 40-byte pieces is read across them and answered.
    RawConnection patient(kViewer, board.port());
    const std::string request = get("/health");
    for (std::size_t at = 0; at < request.size(); at += 40) {
        ASSERT_TRUE(patient.send(request.substr(at, 40)));
        pause(20);
    }
    EXPECT_EQ(statusOf(patient.readAnswer(3000)), 200);

    // A 60 kB header in 2 kB pieces: refused once the request passes 8 kB, however small
    // each piece.
    RawConnection grower(kViewer, board.port());
    std::string sent = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    bool accepted = grower.send(sent);
    // Sending stops at the answer, which a reset after more pieces could cost.
    std::string answer;
    bool closed = false;
    for (int piece = 0; accepted && answer.empty() && piece < 30; ++piece) {
        const std::string filler =
            "X-Filler-" + std::to_string(piece) + ": " + std::string(2000, 'f') + "\r\n";
        accepted = grower.send(filler);
        sent += filler;
        pause(10);
        answer += grower.read(0, &closed);
    }
    if (accepted && answer.empty()) grower.send("\r\n");
    answer += grower.read(3000, &closed);
    EXPECT_GT(sent.size(), 8192u);
    EXPECT_EQ(statusOf(answer), 431) << answer.substr(0, 200);
    EXPECT_TRUE(closed);
}

// Fifty connections announce a body of a gigabyte ("1e9" as some write it, or in digits) and
// stream it in 4 kB pieces, taking turns: each is refused at once, and the board holds none
// of it.
TEST(WallboardAttack, AnAnnouncedHugeBodyIsRefusedAndNotHeld) {
    BoardProcess board;
    ASSERT_TRUE(board.listening()) << board.errorOutput();
    const long before = board.residentKb();
    std::vector<std::unique_ptr<RawConnection>> streams;
    for (int i = 0; i < 50; ++i) {
        streams.push_back(std::make_unique<RawConnection>(kAttacker, board.port()));
        const char* length = i % 2 ? "1e9" : "1000000000";
        streams.back()->send(get("/", std::string("Content-Length: ") + length + "\r\n"));
    }
    const std::string piece(4096, 'b');
    std::vector<bool> open(streams.size(), true);
    long most = before;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int round = 0;
         round < 1024 && withinBound(before, most) && std::chrono::steady_clock::now() < end;
         ++round) {
        for (std::size_t i = 0; i < streams.size(); ++i)  // up to 4 MB on each
            if (open[i]) open[i] = streams[i]->send(piece);
        if (round % 16 == 0) most = std::max(most, board.residentKb());
    }
    most = std::max(most, board.residentKb());
    for (auto& stream : streams) {
        bool closed = false;
        const std::string answer = stream->read(3000, &closed);
        const int status = statusOf(answer);
        EXPECT_TRUE(status == 400 || status == 413 || (answer.empty() && closed))
            << answer.substr(0, 100);
    }
    EXPECT_LT(most - before, kGrowthBoundKb) << before << " kB before, " << most << " kB at most";
}

// A client that sends request after request on one connection and reads no answer: the board
// reads no further while the answers wait, and holds little of them.
TEST(WallboardAttack, RequestsSentWithoutReadingTheAnswersAreNotAnsweredWithoutEnd) {
    BoardProcess board;
    ASSERT_TRUE(board.listening()) << board.errorOutput();
    const long before = board.residentKb();
    RawConnection pipeliner(kViewer, board.port(), 1024);
    std::string batch;
    for (int i = 0; i < 100; ++i) batch += get("/wallboard.js");
    long most = before;
    bool reading = true;
    // 200,000 requests at most, and no more once the board has grown past the bound.
    for (int sent = 0; reading && sent < 2000 && withinBound(before, most); ++sent) {
        reading = pipeliner.send(batch);
        if (sent % 10 == 0) most = std::max(most, board.residentKb());
    }
    most = std::max(most, board.residentKb());
    EXPECT_FALSE(reading && withinBound(before, most)) << "the board read every request";
    EXPECT_LT(most - before, kGrowthBoundKb) << before << " kB before, " << most << " kB at most";
    EXPECT_EQ(statusOf(pipeliner.read(1000)), 200);
}

// One address holds 96 connections without a request and opens a new one whenever one
// closes; viewers at other addresses still get their answers, pages and /health alike.
TEST(WallboardAttack, IdleConnectionsFromOneAddressLeaveRoomForViewers) {
    BoardProcess board({std::string("-webtoken") + kToken});
    ASSERT_TRUE(board.listening()) << board.errorOutput();
    std::vector<std::unique_ptr<RawConnection>> idle;
    const auto holdIdle = [&] {
        for (auto& connection : idle)
            if (connection->closedByBoard())
                connection = std::make_unique<RawConnection>(kAttacker, board.port());
        while (idle.size() < 96)
            idle.push_back(std::make_unique<RawConnection>(kAttacker, board.port()));
    };
    holdIdle();
    const std::string cookie = std::string("Cookie: brevix_wallboard=") + kToken + "\r\n";
    std::string missed;  // the tries not answered as they should be, with what came
    for (int attempt = 0; attempt < 48; ++attempt) {
        holdIdle();
        pause(50);
        const bool health = attempt % 2 == 1;
        const int status =
            exchange(kViewer, board.port(),
                     health ? get("/health", cookie) : get(std::string("/?token=") + kToken));
        if (status != (health ? 200 : 303))
            missed += " " + std::to_string(attempt) + ":" + std::to_string(status);
    }
    EXPECT_EQ(missed, "");
}

// A WebSocket ping frame with a masked payload of 125 bytes, the largest a ping may carry.
std::string pingFrame() {
    std::string frame = "\x89\xFD";
    frame += std::string("\x01\x02\x03\x04", 4);
    frame += std::string(125, 'p');
    return frame;
}

// A viewer that sends pings and reads nothing: their answers pile up at the board until it
// closes the viewer.
TEST(WallboardAttack, AViewerThatFloodsPingsAndReadsNothingIsClosed) {
    BoardProcess board;
    ASSERT_TRUE(board.listening()) << board.errorOutput();
    const long before = board.residentKb();
    RawConnection flooder(kViewer, board.port(), 1024);
    ASSERT_TRUE(flooder.send(get("/live",
                                 "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                                 "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                 "Sec-WebSocket-Version: 13\r\n")));
    pause(500);
    std::string batch;
    for (int i = 0; i < 1000; ++i) batch += pingFrame();
    long most = before;
    bool stillOpen = true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int sent = 0; stillOpen && sent < 2000 && withinBound(before, most) &&
                       std::chrono::steady_clock::now() < end;
         ++sent) {  // 262 MB at most
        stillOpen = flooder.send(batch);
        if (sent % 10 == 0) most = std::max(most, board.residentKb());
    }
    most = std::max(most, board.residentKb());
    EXPECT_FALSE(stillOpen && withinBound(before, most))
        << "the board never closed the flooding viewer";
    EXPECT_LT(most - before, kGrowthBoundKb) << before << " kB before, " << most << " kB at most";
}

}  // namespace
