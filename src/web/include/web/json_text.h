// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

// Pieces of JSON written into a string the caller reuses, so a warm buffer allocates nothing.

// `bytes` (a text from the server, UTF-8 or Windows-1252) as a quoted JSON string in UTF-8:
// quotes, backslashes and control characters escaped, and '<' too, so the text can never
// close a script element. The bytes are read as the window reads them: every
// byte counts, and a text that is not UTF-8 throughout is Windows-1252.
void appendJsonString(std::string& out, const char* bytes);

// A grid colour (0x00BBGGRR) as a quoted CSS colour, "#rrggbb".
void appendJsonColour(std::string& out, uint32_t bgr);

void appendJsonNumber(std::string& out, int64_t value);

inline void appendJsonBool(std::string& out, bool value) {
    out += value ? "true" : "false";
}
