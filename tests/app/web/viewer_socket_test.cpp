// SPDX-License-Identifier: MIT
// A viewer's WebSocket on the wire: the upgrade's answer, the pings and closes it is answered,
// and the frames that close it, sent by a plain TCP socket in the pieces a test chooses.
#include "app/web/viewer_socket.h"

#include <gtest/gtest.h>

#include <QTcpSocket>
#include <QTest>
#include <string>
#include <vector>

#include "app/web/wallboard_server_rig.h"
#include "web/viewer_frames.h"

namespace {

// The key of the protocol's own example and the proof it gives for it.
constexpr char kExampleKey[] = "dGhlIHNhbXBsZSBub25jZQ==";
constexpr char kExampleProof[] = "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=";

struct BoardFrame {
    unsigned opcode = 0;
    std::string payload;
};

// The viewer's end, read byte by byte as the board wrote it.
class WireViewer {
  public:
    // Connects and sends the upgrade, followed at once by `afterRequest`.
    WireViewer(quint16 port, const std::string& afterRequest = "") {
        socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
        send(
            "GET /live HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
            "Connection: Upgrade\r\nSec-WebSocket-Key: " +
            std::string(kExampleKey) + "\r\nSec-WebSocket-Version: 13\r\n\r\n" + afterRequest);
        static_cast<void>(QTest::qWaitFor(
            [this] {
                received_ += socket_.readAll().toStdString();
                return received_.find("\r\n\r\n") != std::string::npos || closed();
            },
            kWebWaitMs));
        const std::size_t end = received_.find("\r\n\r\n");
        head_ = received_.substr(0, end);
        received_.erase(0, end == std::string::npos ? received_.size() : end + 4);
    }

    const std::string& head() const { return head_; }
    void send(const std::string& bytes) {
        socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    bool closed() const { return socket_.state() == QAbstractSocket::UnconnectedState; }

    // Waits for the next frame of `opcode`, skipping the feed's messages; an empty frame of
    // opcode 0 when none comes.
    BoardFrame next(unsigned opcode) {
        BoardFrame frame;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                received_ += socket_.readAll().toStdString();
                while (take(frame))
                    if (frame.opcode == opcode) return true;
                frame = {};
                return closed();
            },
            kWebWaitMs));
        return frame;
    }
    bool waitClosed() {
        return QTest::qWaitFor(
            [this] {
                socket_.readAll();
                return closed();
            },
            kWebWaitMs);
    }

  private:
    bool take(BoardFrame& frame) {
        if (received_.size() < 2) return false;
        const auto byte = [this](std::size_t at) {
            return static_cast<unsigned char>(received_[at]);
        };
        std::size_t length = byte(1) & 0x7FU;
        std::size_t at = 2;
        const std::size_t lengthBytes = length == 126 ? 2 : length == 127 ? 8 : 0;
        if (received_.size() < at + lengthBytes) return false;
        if (lengthBytes > 0) length = 0;
        for (std::size_t i = 0; i < lengthBytes; ++i) length = (length << 8U) | byte(at++);
        if (received_.size() < at + length) return false;
        frame = {byte(0) & 0x0FU, received_.substr(at, length)};
        received_.erase(0, at + length);
        return true;
    }

    QTcpSocket socket_;
    std::string received_;
    std::string head_;
};

std::string closeCodeOf(const BoardFrame& frame) {
    if (frame.payload.empty()) return "none";
    if (frame.payload.size() < 2) return "cut";
    const auto high = static_cast<unsigned char>(frame.payload[0]);
    const auto low = static_cast<unsigned char>(frame.payload[1]);
    return std::to_string(high * 256 + low);
}

TEST(ViewerSocket, TheUpgradeIsProvenAndTheFeedGoesInBinaryFrames) {
    WallboardServerRig rig;
    ASSERT_TRUE(rig.started);
    WireViewer viewer(rig.port());
    EXPECT_EQ(viewer.head().rfind("HTTP/1.1 101 ", 0), 0u) << viewer.head();
    EXPECT_NE(viewer.head().find(std::string("Sec-WebSocket-Accept: ") + kExampleProof),
              std::string::npos)
        << viewer.head();
    const BoardFrame snapshot = viewer.next(0x2);
    EXPECT_NE(snapshot.payload.find("\"rows\""), std::string::npos) << snapshot.payload;
    EXPECT_EQ(rig.server->viewers().count(), 1);
}

// A viewer may send its first frames with the upgrade's request, before it has the answer.
TEST(ViewerSocket, FramesThatComeWithTheUpgradeAreAnswered) {
    WallboardServerRig rig;
    ASSERT_TRUE(rig.started);
    WireViewer pinging(rig.port(), maskedViewerFrame(0x89, "first"));
    EXPECT_EQ(pinging.next(0xA).payload, "first");
    // Its close, too: the viewer is let go at once, and holds no place among the viewers.
    WireViewer leaving(rig.port(), maskedViewerFrame(0x88, std::string("\x03\xE8", 2)));
    EXPECT_EQ(closeCodeOf(leaving.next(0x8)), "1000");
    EXPECT_TRUE(leaving.waitClosed());
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.server->viewers().count() == 1; }, kWebWaitMs));
}

TEST(ViewerSocket, PingsAreAnsweredWithTheirPayloadHoweverTheyArrive) {
    WallboardServerRig rig;
    ASSERT_TRUE(rig.started);
    WireViewer viewer(rig.port());
    const std::string ping = maskedViewerFrame(0x89, std::string(125, 'p'));
    for (std::size_t at = 0; at < ping.size(); at += 7) {
        viewer.send(ping.substr(at, 7));
        QTest::qWait(5);
    }
    EXPECT_EQ(viewer.next(0xA).payload, std::string(125, 'p'));
}

TEST(ViewerSocket, AViewersCloseIsAnsweredAndFramesAgainstTheRulesCloseIt) {
    std::string unmasked = maskedViewerFrame(0x81, "hi");
    unmasked[1] = static_cast<char>(unmasked[1] & 0x7F);
    const std::string piece(400, 'm');
    struct Case {
        const char* what;
        std::string frames;
        const char* code;
    } const cases[] = {
        {"the viewer's close", maskedViewerFrame(0x88, std::string("\x03\xE8", 2) + "bye"), "1000"},
        {"the viewer's close with half a code", maskedViewerFrame(0x88, "\x03"), "none"},
        {"an unmasked frame", unmasked, "1002"},
        {"a continuation of nothing", maskedViewerFrame(0x80, "x"), "1002"},
        {"a new message inside one", maskedViewerFrame(0x01, "a") + maskedViewerFrame(0x81, "b"),
         "1002"},
        {"a message past the bound in small pieces",
         maskedViewerFrame(0x01, piece) + maskedViewerFrame(0x00, piece) +
             maskedViewerFrame(0x80, piece),
         "1009"},
        {"a frame past the bound", maskedViewerFrame(0x82, std::string(5000, 'b')), "1009"},
    };
    WallboardServerRig rig;
    ASSERT_TRUE(rig.started);
    for (const Case& item : cases) {
        WireViewer viewer(rig.port());
        ASSERT_FALSE(viewer.next(0x2).payload.empty()) << item.what;  // the snapshot
        viewer.send(item.frames);
        EXPECT_EQ(closeCodeOf(viewer.next(0x8)), item.code) << item.what;
        EXPECT_TRUE(viewer.waitClosed()) << item.what;
        EXPECT_TRUE(QTest::qWaitFor([&] { return rig.server->viewers().count() == 0; }, kWebWaitMs))
            << item.what;
    }
}

}  // namespace
