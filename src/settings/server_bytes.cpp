// SPDX-License-Identifier: MIT
#include "settings/server_bytes.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Windows-1252's characters for the bytes 0x80 to 0x9F. The five bytes it leaves undefined
// keep their control characters, so that every byte has a character and back.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// How many bytes a UTF-8 character with this first byte has; 0 for a byte that cannot start
// one (continuation bytes, the overlong leads C0 and C1, and F5 on).
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
bool secondByteFits(unsigned char lead, unsigned char second) {
    if (lead == 0xE0) return second >= 0xA0 && second <= 0xBF;
    if (lead == 0xED) return second >= 0x80 && second <= 0x9F;
    if (lead == 0xF0) return second >= 0x90 && second <= 0xBF;
    if (lead == 0xF4) return second >= 0x80 && second <= 0x8F;
    return second >= 0x80 && second <= 0xBF;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 character at `p`, or 0 when none starts there. Reads no further
// than a byte that is not a continuation, so never past the end of the text.
int validCharacterLength(const unsigned char* p) {
    const int length = sequenceLength(p[0]);
    if (length <= 1) return length;
    if (!secondByteFits(p[0], p[1])) return 0;
    for (int i = 2; i < length; ++i)
        if (!isContinuation(p[i])) return 0;
    return length;
}

}  // namespace

char16_t windows1252Character(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char16_t{byte};
}

int windows1252Byte(char16_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return character;
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == character) return static_cast<int>(0x80 + i);
    return -1;
}

bool appendUtf8(char32_t code, char* out, std::size_t capacity, std::size_t& length) {
    unsigned char bytes[4];
    std::size_t count = 0;
    if (code < 0x80) {
        bytes[count++] = static_cast<unsigned char>(code);
    } else if (code < 0x800) {
        bytes[count++] = static_cast<unsigned char>(0xC0 | (code >> 6));
        bytes[count++] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes[count++] = static_cast<unsigned char>(0xE0 | (code >> 12));
        bytes[count++] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
        bytes[count++] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    } else {
        bytes[count++] = static_cast<unsigned char>(0xF0 | (code >> 18));
        bytes[count++] = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
        bytes[count++] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
        bytes[count++] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    }
    if (length + count > capacity) return false;
    for (std::size_t i = 0; i < count; ++i) out[length++] = static_cast<char>(bytes[i]);
    return true;
}

Utf8Reading readAsUtf8(const char* bytes) {
    Utf8Reading reading;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    while (*p != '\0') {
        const int length = validCharacterLength(p);
        if (length == 0) return {};
        if (length > 1) reading.multiByte = true;
        p += length;
    }
    reading.whole = true;
    return reading;
}

std::size_t lengthCutBetweenCharacters(const char* text, std::size_t capacity) {
    const std::size_t cut = strnlen(text, capacity);
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    if (cut < capacity || !isContinuation(p[cut])) return cut;
    // A character is at most 4 bytes: its lead is at most 3 bytes before the cut.
    for (std::size_t back = 1; back <= 3 && back <= cut; ++back) {
        if (isContinuation(p[cut - back])) continue;
        const auto length = static_cast<std::size_t>(validCharacterLength(p + cut - back));
        return length > back ? cut - back : cut;
    }
    return cut;
}
