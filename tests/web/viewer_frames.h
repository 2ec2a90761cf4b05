// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// A viewer's frame as a browser sends it: masked, with the length in as few bytes as it fits.
// `firstByte` is the final bit, the reserved bits and the opcode, as they go on the wire.
inline std::string maskedViewerFrame(unsigned firstByte, const std::string& payload) {
    constexpr char kFrameMask[] = "\x11\x22\x33\x44";
    std::string frame(1, static_cast<char>(firstByte));
    const std::size_t length = payload.size();
    if (length < 126) {
        frame += static_cast<char>(0x80U | length);
    } else if (length <= 0xFFFF) {
        frame += static_cast<char>(0x80U | 126U);
        frame += static_cast<char>(length >> 8U);
        frame += static_cast<char>(length & 0xFFU);
    } else {
        frame += static_cast<char>(0x80U | 127U);
        for (int shift = 56; shift >= 0; shift -= 8) frame += static_cast<char>(length >> shift);
    }
    frame.append(kFrameMask, 4);
    for (std::size_t i = 0; i < length; ++i)
        frame += static_cast<char>(payload[i] ^ kFrameMask[i % 4]);
    return frame;
}
