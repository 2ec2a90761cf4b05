// SPDX-License-Identifier: MIT
#include "history/shift_start.h"

#include <chrono>
#include <ctime>

#include "history/history_entry.h"

namespace {

constexpr int64_t kSecondsPerDay = 24 * 60 * 60;

// Seconds since local midnight on the wall clock at `time`. Only localtime_r is used, never
// mktime: mktime reloads the C library's time zone on every call, which the window thread's
// own time calls (Qt's among them) would meet on this, the record's thread.
int64_t wallSecondOfDay(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

// The wall clock at `time` minus `target`, taken into (-12 h, 12 h]: on the day the clocks
// change, a day is not 24 hours long.
int64_t wallClockAhead(std::time_t time, int64_t target) {
    int64_t ahead = wallSecondOfDay(time) - target;
    if (ahead > kSecondsPerDay / 2) ahead -= kSecondsPerDay;
    if (ahead <= -kSecondsPerDay / 2) ahead += kSecondsPerDay;
    return ahead;
}

}  // namespace

int64_t shiftStartBefore(int64_t nowMs, int32_t minutes) {
    const std::time_t now = static_cast<std::time_t>(nowMs / kMillisecondsPerSecond);
    const int64_t target = static_cast<int64_t>(minutes) * 60;
    int64_t back = wallSecondOfDay(now) - target;
    if (back < 0) back += kSecondsPerDay;  // today's is still to come: yesterday's
    std::time_t start = now - static_cast<std::time_t>(back);
    start -= static_cast<std::time_t>(wallClockAhead(start, target));
    if (start > now) {
        start -= static_cast<std::time_t>(kSecondsPerDay);
        start -= static_cast<std::time_t>(wallClockAhead(start, target));
    }
    return static_cast<int64_t>(start) * kMillisecondsPerSecond;
}

int64_t systemMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
