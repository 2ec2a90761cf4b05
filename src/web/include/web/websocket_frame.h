// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The frames of the wallboard's live feed over its WebSocket. The board sends final, unmasked
// frames; a viewer's frames come masked, and the board reads them only to answer its pings and
// its close, and to hold it to what a viewer may send.
enum class WebSocketOpcode : std::uint8_t {
    Continuation = 0x0,
    Text = 0x1,
    Binary = 0x2,
    Close = 0x8,
    Ping = 0x9,
    Pong = 0xA,
};

// The longest head the board writes: no mask, and a 64-bit length.
inline constexpr std::size_t kMaxFrameHeadBytes = 10;
// What a ping, a pong or a close may carry.
inline constexpr std::size_t kMaxControlPayload = 125;

// The close codes the board gives.
inline constexpr std::uint16_t kCloseProtocolError = 1002;
inline constexpr std::uint16_t kCloseTooMuchData = 1009;
inline constexpr std::uint16_t kCloseTryAgainLater = 1013;

// Writes the head of one final, unmasked frame of `opcode` that carries `payloadLength` bytes;
// returns the head's length.
std::size_t writeFrameHead(WebSocketOpcode opcode, std::uint64_t payloadLength,
                           std::array<unsigned char, kMaxFrameHeadBytes>& head);

// One frame from a viewer. A control frame's payload is kept, unmasked, for its answer; a data
// frame's is only counted.
struct ViewerFrame {
    WebSocketOpcode opcode = WebSocketOpcode::Continuation;
    bool final = true;
    std::size_t frameLength = 0;  // head and payload: what the frame takes of the bytes
    std::size_t payloadLength = 0;
    std::array<char, kMaxControlPayload> control{};

    bool isControl() const { return (static_cast<unsigned>(opcode) & 0x8U) != 0; }
    std::string_view controlPayload() const { return {control.data(), payloadLength}; }
};

enum class FrameReading {
    Incomplete,     // the frame has not all come yet
    Complete,       // frameLength bytes make the frame
    ProtocolError,  // unmasked, reserved bits or opcode, or a control frame cut up or too long
    TooLarge,       // a data frame past the bound, known from its head alone
};

// Reads the frame at the start of `bytes`; a data frame may carry `maxPayload` bytes.
FrameReading readViewerFrame(std::string_view bytes, std::size_t maxPayload, ViewerFrame& frame);
