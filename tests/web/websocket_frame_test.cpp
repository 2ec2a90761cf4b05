// SPDX-License-Identifier: MIT
#include "web/websocket_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "web/viewer_frames.h"

namespace {

// 0x82 is a final binary frame. Lengths up to 125 go in the second byte. 126 to 65535 go after the
// marker 0x7E as two big-endian bytes, so 126 gives 7E 00 7E. Larger lengths go after 0x7F as
// eight big-endian bytes, so 65536 gives 00 00 00 00 00 01 00 00. The mask bit is never set in
// these heads.
TEST(WebSocketFrame, HeadsCarryTheLengthInTheFewestBytes) {
    struct Case {
        std::uint64_t length;
        std::string head;
    } const cases[] = {
        {0, std::string("\x82\x00", 2)},
        {125, "\x82\x7D"},
        {126, std::string("\x82\x7E\x00\x7E", 4)},
        {65535, "\x82\x7E\xFF\xFF"},
        {65536, std::string("\x82\x7F\x00\x00\x00\x00\x00\x01\x00\x00", 10)},
        {0x0102030405060708ULL, "\x82\x7F\x01\x02\x03\x04\x05\x06\x07\x08"},
    };
    for (const Case& item : cases) {
        // The buffer has the room of the largest head; the returned length says how much of it was
        // written.
        std::array<unsigned char, kMaxFrameHeadBytes> head{};
        const std::size_t length = writeFrameHead(WebSocketOpcode::Binary, item.length, head);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(head.data()), length), item.head)
            << item.length;
    }
}

TEST(WebSocketFrame, AViewersFramesAreReadWholeWhateverTheirLength) {
    // The lengths cover each length form on both sides of 125 and 65535, all under the bound of
    // 100000.
    for (const std::size_t length : {0UL, 5UL, 125UL, 126UL, 1000UL, 70000UL}) {
        const std::string payload(length, 'x');
        // The four bytes of "next" after the frame check that the reader stops at the frame's end,
        // hence frameLength equals the size less 4.
        const std::string bytes = maskedViewerFrame(0x82, payload) + "next";
        ViewerFrame frame;
        ASSERT_EQ(readViewerFrame(bytes, 100000, frame), FrameReading::Complete) << length;
        EXPECT_EQ(frame.opcode, WebSocketOpcode::Binary);
        EXPECT_EQ(frame.payloadLength, length);
        EXPECT_EQ(frame.frameLength, bytes.size() - 4) << length;
        // Every cut short of the whole frame waits for the rest.
        for (std::size_t cut = 0; cut < frame.frameLength; cut += 1 + cut / 4) {
            // The step 1 + cut/4 tries cuts 0, 1, 2, 3, 4, 6, 8, 11, 14 and so on, so every head
            // size is cut through while the 70000-byte frame is still tried in a bounded number of
            // steps.
            EXPECT_EQ(readViewerFrame(bytes.substr(0, cut), 100000, frame),
                      FrameReading::Incomplete)
                << length << " cut at " << cut;
        }
    }
}

// 0x89 is a final ping. Even with a bound of 0 the frame reads complete, so the bound does not
// stop this control frame. The payload, bytes \x01 and \xFF included, must come back with the mask
// taken off.
TEST(WebSocketFrame, AControlFramesPayloadComesUnmasked) {
    const std::string payload = "are you there? \x01\xFF";
    ViewerFrame frame;
    ASSERT_EQ(readViewerFrame(maskedViewerFrame(0x89, payload), 0, frame), FrameReading::Complete);
    EXPECT_EQ(frame.opcode, WebSocketOpcode::Ping);
    EXPECT_TRUE(frame.final);
    EXPECT_EQ(frame.controlPayload(), payload);
}

TEST(WebSocketFrame, FramesAgainstTheProtocolOrPastTheBoundAreRefused) {
    std::string unmasked = maskedViewerFrame(0x81, "hi");
    // Masking with 0x7F clears the mask bit and keeps the length of 2.
    unmasked[1] = static_cast<char>(unmasked[1] & 0x7F);
    struct Case {
        const char* what;
        std::string bytes;
        FrameReading reading;
    } const cases[] = {
        {"unmasked", unmasked, FrameReading::ProtocolError},
        {"a reserved bit", maskedViewerFrame(0xC1, "hi"), FrameReading::ProtocolError},
        {"an unknown opcode", maskedViewerFrame(0x83, "hi"), FrameReading::ProtocolError},
        {"an unknown control opcode", maskedViewerFrame(0x8B, "hi"), FrameReading::ProtocolError},
        {"a control frame cut up", maskedViewerFrame(0x09, "hi"), FrameReading::ProtocolError},
        {"a control frame of 126 bytes", maskedViewerFrame(0x89, std::string(126, 'p')),
         FrameReading::ProtocolError},
        {"a data frame past the bound", maskedViewerFrame(0x82, std::string(1025, 'd')),
         FrameReading::TooLarge},
        {"a data frame at the bound", maskedViewerFrame(0x02, std::string(1024, 'd')),
         FrameReading::Complete},
        // Known from the head alone: the 2**63 bytes announced never have to come.
        {"an announced length of 2**63",
         std::string("\x82\xFF\x80\x00\x00\x00\x00\x00\x00\x00", 10), FrameReading::TooLarge},
    };
    for (const Case& item : cases) {
        ViewerFrame frame;
        // Every case reads against a bound of 1024 bytes.
        EXPECT_EQ(readViewerFrame(item.bytes, 1024, frame), item.reading) << item.what;
    }
}

}  // namespace
