// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The line end of the program's text files on disk: CR LF on Windows, LF elsewhere.
#if defined(_WIN32)
inline constexpr const char* kLineEnd = "\r\n";
#else
inline constexpr const char* kLineEnd = "\n";
#endif

// `text` with each "\n" written as the platform's line end, as a text file holds it.
inline std::string withLineEnds(const std::string& text) {
    std::string result;
    for (char c : text) {
        if (c == '\n')
            result += kLineEnd;
        else
            result += c;
    }
    return result;
}
