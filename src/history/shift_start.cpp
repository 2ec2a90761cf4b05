// SPDX-License-Identifier: MIT
#include "history/shift_start.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace {

constexpr int64_t kMillisecondsPerSecond = 1000;

// localtime_r and mktime read and may reload the C library's shared time zone state; the
// window and the writer thread ask in turn, so the sanitizers see the order the library's own
// lock keeps.
std::mutex timeZoneTurns;

int64_t wallClockOn(std::tm day, int32_t minutes) {
    day.tm_hour = minutes / 60;
    day.tm_min = minutes % 60;
    day.tm_sec = 0;
    day.tm_isdst = -1;  // whatever holds on that day
    return static_cast<int64_t>(std::mktime(&day)) * kMillisecondsPerSecond;
}

}  // namespace

int64_t shiftStartBefore(int64_t nowMs, int32_t minutes) {
    std::lock_guard<std::mutex> turn(timeZoneTurns);
    const std::time_t now = static_cast<std::time_t>(nowMs / kMillisecondsPerSecond);
    std::tm today{};
    localtime_r(&now, &today);
    const int64_t start = wallClockOn(today, minutes);
    if (start <= nowMs) return start;
    std::tm yesterday = today;
    yesterday.tm_mday -= 1;  // mktime brings the date back into range
    return wallClockOn(yesterday, minutes);
}

int64_t systemMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
