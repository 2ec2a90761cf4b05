// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstring>

#include "settings/server_bytes.h"

// Copies at most `capacity` characters of `source` into `dest` and terminates it;
// `dest` must hold capacity + 1 bytes. A null source gives an empty text. A longer source is
// cut before a UTF-8 character that would be split, so a UTF-8 text stays UTF-8.
inline void copyCut(char* dest, std::size_t capacity, const char* source) {
    if (source == nullptr) {
        dest[0] = '\0';
        return;
    }
    const std::size_t length = lengthCutBetweenCharacters(source, capacity);
    std::memcpy(dest, source, length);
    dest[length] = '\0';
}

// A single-byte text of fixed capacity, always terminated; longer input is cut.
template <std::size_t Capacity>
struct FixedText {
    static constexpr std::size_t capacity = Capacity;
    char text[Capacity + 1] = {};

    void assign(const char* source) { copyCut(text, Capacity, source); }
    // The text of another of the same capacity and its end, not the unused room behind it:
    // where texts are copied by the hundred thousand, that room is most of the bytes.
    void copyTextOf(const FixedText& other) {
        std::memcpy(text, other.text, std::strlen(other.text) + 1);
    }
    const char* c_str() const { return text; }
    bool empty() const { return text[0] == '\0'; }
    bool operator==(const char* other) const { return std::strcmp(text, other) == 0; }
};
