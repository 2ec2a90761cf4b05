// SPDX-License-Identifier: MIT
#include "web/websocket_frame.h"

namespace {

// The first byte holds the final bit, three reserved bits and the opcode; the second holds the
// mask bit and a 7-bit length, where 126 and 127 announce a 16-bit or 64-bit length after it.
constexpr unsigned kFinalBit = 0x80U;
constexpr unsigned kReservedBits = 0x70U;
constexpr unsigned kOpcodeBits = 0x0FU;
constexpr unsigned kMaskBit = 0x80U;
constexpr unsigned kLengthBits = 0x7FU;
constexpr unsigned kLength16 = 126;
constexpr unsigned kLength64 = 127;
// A viewer's frame carries a 4-byte mask after its length.
constexpr std::size_t kMaskBytes = 4;

bool knownOpcode(unsigned opcode) {
    // Opcodes 3 to 7 and 0xB to 0xF match no case and are refused.
    switch (static_cast<WebSocketOpcode>(opcode)) {
        case WebSocketOpcode::Continuation:
        case WebSocketOpcode::Text:
        case WebSocketOpcode::Binary:
        case WebSocketOpcode::Close:
        case WebSocketOpcode::Ping:
        case WebSocketOpcode::Pong:
            return true;
    }
    return false;
}

unsigned byteAt(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

// The big-endian number of `count` bytes from `at`.
std::uint64_t numberAt(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint64_t number = 0;
    // The bytes 0x01 0x2C read as 300.
    for (std::size_t i = 0; i < count; ++i) number = (number << 8U) | byteAt(bytes, at + i);
    return number;
}

}  // namespace

std::size_t writeFrameHead(WebSocketOpcode opcode, std::uint64_t payloadLength,
                           std::array<unsigned char, kMaxFrameHeadBytes>& head) {
    head[0] = static_cast<unsigned char>(kFinalBit | static_cast<unsigned>(opcode));
    std::size_t lengthBytes = 0;
    // A payload of 200 bytes gives 126 and the two bytes 0x00 0xC8, a 4-byte head; 70,000 bytes
    // take the 8-byte length and a 10-byte head.
    if (payloadLength < kLength16) {
        head[1] = static_cast<unsigned char>(payloadLength);
    } else if (payloadLength <= 0xFFFFU) {
        head[1] = kLength16;
        lengthBytes = 2;
    } else {
        head[1] = kLength64;
        lengthBytes = 8;
    }
    for (std::size_t i = 0; i < lengthBytes; ++i)
        head[2 + i] = static_cast<unsigned char>(payloadLength >> (8U * (lengthBytes - 1 - i)));
    return 2 + lengthBytes;
}

FrameReading readViewerFrame(std::string_view bytes, std::size_t maxPayload, ViewerFrame& frame) {
    if (bytes.size() < 2) return FrameReading::Incomplete;
    const unsigned first = byteAt(bytes, 0);
    const unsigned second = byteAt(bytes, 1);
    const unsigned opcode = first & kOpcodeBits;
    // All of these are known from the first two bytes, so a bad frame is refused before the rest
    // has come.
    if ((first & kReservedBits) != 0 || !knownOpcode(opcode) || (second & kMaskBit) == 0)
        return FrameReading::ProtocolError;
    frame.opcode = static_cast<WebSocketOpcode>(opcode);
    frame.final = (first & kFinalBit) != 0;
    const unsigned shortLength = second & kLengthBits;
    const std::size_t lengthBytes = shortLength == kLength16 ? 2 : shortLength == kLength64 ? 8 : 0;
    // A control frame must be final and use the short length, which caps its payload at 125, the
    // size of control.
    if (frame.isControl() && (!frame.final || lengthBytes != 0)) return FrameReading::ProtocolError;
    const std::size_t headLength = 2 + lengthBytes + kMaskBytes;
    // The extended length must have come before it can be read; the mask is not needed until the
    // payload.
    if (bytes.size() < 2 + lengthBytes) return FrameReading::Incomplete;
    const std::uint64_t length = lengthBytes == 0 ? shortLength : numberAt(bytes, 2, lengthBytes);
    // A data frame that is too long is refused from its head alone, before its payload arrives;
    // control frames were already bounded above.
    if (!frame.isControl() && length > maxPayload) return FrameReading::TooLarge;
    frame.payloadLength = static_cast<std::size_t>(length);
    // The head counts the mask: a 5-byte ping takes 2 + 4 + 5 = 11 bytes.
    frame.frameLength = headLength + frame.payloadLength;
    if (bytes.size() < frame.frameLength) return FrameReading::Incomplete;
    // Only a control frame's payload is unmasked and copied; a data frame's bytes are only skipped
    // by frameLength.
    if (frame.isControl()) {
        const std::string_view mask = bytes.substr(headLength - kMaskBytes, kMaskBytes);
        for (std::size_t i = 0; i < frame.payloadLength; ++i)
            frame.control[i] = static_cast<char>(bytes[headLength + i] ^ mask[i % kMaskBytes]);
    }
    return FrameReading::Complete;
}
