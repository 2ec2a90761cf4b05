// SPDX-License-Identifier: MIT
#include "history/shift_start.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Runs with the time zone given, and puts back the one there was.
class TimeZone {
  public:
    explicit TimeZone(const char* zone) {
        const char* before = std::getenv("TZ");
        had_ = before != nullptr;
        if (had_) before_ = before;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (had_) {
            setenv("TZ", before_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

  private:
    bool had_ = false;
    std::string before_;
};

constexpr int64_t kHour = 3'600'000;
constexpr int64_t kTuesday10Utc = 1'709'632'800'000;  // 2024-03-05 10:00:00 UTC

}  // namespace

TEST(ShiftStart, IsTheLastTimeTheWallClockShowedIt) {
    TimeZone zone("UTC0");
    struct Case {
        int32_t minutes;
        int64_t expected;
    } cases[] = {
        {0, kTuesday10Utc - 10 * kHour},
        {6 * 60 + 30, kTuesday10Utc - 3 * kHour - kHour / 2},
        {10 * 60, kTuesday10Utc},                            // exactly now
        {10 * 60 + 1, kTuesday10Utc - 24 * kHour + 60'000},  // still to come today: yesterday's
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shiftStartBefore(kTuesday10Utc + 999, c.minutes), c.expected) << c.minutes;
    }
}

TEST(ShiftStart, FollowsTheLocalZone) {
    TimeZone zone("EST5");  // five hours behind UTC: 10:00 UTC is 05:00 there
    EXPECT_EQ(shiftStartBefore(kTuesday10Utc, 6 * 60), kTuesday10Utc - 23 * kHour);
    EXPECT_EQ(shiftStartBefore(kTuesday10Utc, 4 * 60), kTuesday10Utc - kHour);
}

TEST(ShiftStart, KeepsTheWallClockOnTheDayTheClocksGoForward) {
    // Central Europe on 2024-03-31: at 02:00 the clocks go to 03:00, so by noon the day is 11
    // hours old.
    TimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    constexpr int64_t kNoonThere = kTuesday10Utc + 26 * 24 * kHour;  // 10:00 UTC
    EXPECT_EQ(shiftStartBefore(kNoonThere, 0), kNoonThere - 11 * kHour);
    EXPECT_EQ(shiftStartBefore(kNoonThere, 4 * 60), kNoonThere - 8 * kHour);
}
