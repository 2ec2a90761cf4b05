// SPDX-License-Identifier: MIT
#include "board/duration_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

struct DurationCase {
    int64_t seconds;
    const char* text;
};

// The text is a sign column, a day count of up to three digits and h:mm:ss. 86400000 s would be
// 1000 days, one too many, so it and both int64 extremes give "#ERR".
TEST(FormatDuration, GivesTheFixedWidthTextOrErr) {
    const DurationCase cases[] = {
        {0, "      0:00:00"},       {59, "      0:00:59"},        {3725, "      1:02:05"},
        {86399, "     23:59:59"},   {86400, "   1  0:00:00"},     {90061, "   1  1:01:01"},
        {8639999, "  99 23:59:59"}, {86399999, " 999 23:59:59"},  {86400000, "#ERR"},
        {INT64_MAX, "#ERR"},        {-5, "-     0:00:05"},        {-36000, "-    10:00:00"},
        {-86400, "-  1  0:00:00"},  {-86399999, "-999 23:59:59"}, {-86400000, "#ERR"},
        {INT64_MIN, "#ERR"},
    };
    for (const DurationCase& c : cases) {
        char text[16];
        // Filling the buffer with 'z' makes a missing terminator or an unwritten position show up
        // in the comparison.
        std::memset(text, 'z', sizeof text);
        formatDuration(c.seconds, text);
        EXPECT_STREQ(c.text, text) << c.seconds;
    }
}

TEST(ReadDuration, ReadsBackEveryTextFormatDurationWrites) {
    for (int64_t seconds :
         {int64_t{0}, int64_t{59}, int64_t{3725}, int64_t{86399}, int64_t{86400}, int64_t{90061},
          int64_t{86399999}, int64_t{-5}, int64_t{-86400}, int64_t{-86399999}}) {
        char text[16];
        formatDuration(seconds, text);
        int64_t read = 12345;
        ASSERT_TRUE(readDuration(text, read)) << text;
        EXPECT_EQ(read, seconds) << text;
        if (seconds < 0) continue;
        // Only non-negative texts are marked, because their sign column is blank while a negative
        // one holds '-'.
        text[0] = kAlarmMarker;  // as a row in alarm shows it
        ASSERT_TRUE(readDuration(text, read)) << text;
        EXPECT_EQ(read, seconds) << text;
    }
    int64_t read = 0;
    ASSERT_TRUE(readDuration("#ERR", read));
    // "#ERR" reads back as the kDurationTooLong value rather than as a failure.
    EXPECT_EQ(read, kDurationTooLong);
}

TEST(ReadDuration, RefusesWhatIsNoDuration) {
    // Refused are a trailing blank after "#ERR", a lone or doubled marker, too few fields,
    // trailing text and an hour field eight digits wide.
    for (const char* text : {"", "   ", "abc", "1:02", "1:02:03x", "-", "1 2 3:04:05", ":01:02",
                             "12345678:00:00", "#ERR ", "!", "!!  0:00:01"}) {
        int64_t read = 0;
        EXPECT_FALSE(readDuration(text, read)) << '"' << text << '"';
    }
}

}  // namespace
