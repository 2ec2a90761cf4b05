// SPDX-License-Identifier: MIT
#include "settings/fixed_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CutCase {
    const char* source;
    const char* kept;
    const char* why;
};

// A text longer than its capacity (here 6 bytes) is cut; a cut never splits a UTF-8
// character, so the window shows a cut UTF-8 text as UTF-8 and not as Windows-1252.
TEST(FixedText, CutsLongerTextsBetweenUtf8Characters) {
    const CutCase cases[] = {
        {"abcdef", "abcdef", "fits exactly"},
        {"abcdefgh", "abcdef", "ASCII cut at the capacity"},
        {"abcde\xC3\xA9", "abcde", "two-byte character across the cut"},
        {"abc\xE2\x82\xAC", "abc\xE2\x82\xAC", "three-byte character ending at the capacity"},
        {"abcd\xE2\x82\xACz", "abcd", "three-byte character cut after its second byte"},
        {"abcde\xE2\x82\xAC", "abcde", "three-byte character cut after its lead"},
        {"abc\xF0\x9F\x93\x9E", "abc", "four-byte character cut after its third byte"},
        {"Ren\xE9 M\xFCller", "Ren\xE9 M", "Windows-1252: cut at the capacity"},
        {"abcde\xE9\x80", "abcde\xE9", "Windows-1252 bytes that are no UTF-8 character"},
        {"\x80\x80\x80\x80\x80\x80\x80", "\x80\x80\x80\x80\x80\x80", "continuation bytes only"},
    };
    for (const CutCase& c : cases) {
        FixedText<6> text;
        text.assign(c.source);
        EXPECT_EQ(std::string(text.c_str()), c.kept) << c.why;
    }
}

}  // namespace
