// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

// Texts from the server are single bytes: a text that is valid UTF-8 with at least one
// multi-byte character is UTF-8; any other text is Windows-1252, what the Western Windows
// desktops of call centres use. These are the plain pieces every reader of such texts shares.

// Whether `bytes` is valid UTF-8 throughout (`whole`), and whether it holds a multi-byte
// character. A text with one byte that is not UTF-8, wherever it stands, is not whole: such a
// text is Windows-1252 as a whole and is shown with every byte.
struct Utf8Reading {
    bool whole = false;
    bool multiByte = false;
};
Utf8Reading readAsUtf8(const char* bytes);

// The length of `text` cut to at most `capacity` bytes: where the cut would split a valid
// UTF-8 character, it comes before that character, so that a cut never turns a UTF-8 text
// into one that is not.
std::size_t lengthCutBetweenCharacters(const char* text, std::size_t capacity);

// The character of a Windows-1252 byte. The five bytes it leaves undefined keep their control
// characters, so that every byte has a character and back.
char16_t windows1252Character(unsigned char byte);
// The byte for a character, or -1 when Windows-1252 has none.
int windows1252Byte(char16_t character);

// Appends the UTF-8 bytes of one character to out[length..] when they fit within `capacity`
// bytes; false (and nothing written) when they do not.
bool appendUtf8(char32_t code, char* out, std::size_t capacity, std::size_t& length);
