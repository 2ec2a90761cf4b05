// SPDX-License-Identifier: MIT
#include "web/json_text.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/server_bytes.h"

namespace {

std::string jsonOf(const char* bytes) {
    std::string out;
    appendJsonString(out, bytes);
    return out;
}

struct Case {
    const char* bytes;
    const char* json;
};

TEST(JsonText, EscapesAndTurnsServerBytesIntoUtf8) {
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\temp", "\"C:\\\\temp\""},
        {"a\nb\tc\x01\x1f\x7f", "\"a\\nb\\tc\\u0001\\u001f\\u007f\""},
        {"<img src=x onerror=alert(1)>", "\"\\u003cimg src=x onerror=alert(1)>\""},
        // Windows-1252: the euro sign, S with caron, e acute, and a byte it leaves undefined.
        {"\x80 \x8a Jos\xe9 \x81", "\"\xe2\x82\xac \xc5\xa0 Jos\xc3\xa9 \xc2\x81\""},
        // UTF-8 passes unchanged; a text with one byte that is not UTF-8 is Windows-1252 and
        // keeps every byte.
        {"Jos\xc3\xa9 \xe2\x82\xac", "\"Jos\xc3\xa9 \xe2\x82\xac\""},
        {"\xc3\xa9t\xc3", "\"\xc3\x83\xc2\xa9t\xc3\x83\""},
        {"Mixed \xc3\xa9 and \xe9", "\"Mixed \xc3\x83\xc2\xa9 and \xc3\xa9\""},
        {"", "\"\""},
    };
    for (const Case& c : cases) {
        const std::string json = jsonOf(c.bytes);
        EXPECT_EQ(json, c.json) << c.bytes;
        EXPECT_TRUE(readAsUtf8(json.c_str()).whole) << c.bytes;
    }
}

TEST(JsonText, WritesGridColoursAsCssColours) {
    std::string out;
    appendJsonColour(out, 0x00336699);  // blue 33, green 66, red 99
    EXPECT_EQ(out, "\"#996633\"");
}

}  // namespace
