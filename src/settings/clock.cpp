// SPDX-License-Identifier: MIT
#include "settings/clock.h"

#include <ctime>

namespace {

// The thread-safe form of localtime() has another name and order on Windows.
bool breakDownLocalTime(std::time_t time, std::tm& parts) {
#if defined(_WIN32)
    return localtime_s(&parts, &time) == 0;
#else
    return localtime_r(&time, &parts) != nullptr;
#endif
}

}  // namespace

int64_t SystemClock::nowSeconds() const {
    return static_cast<int64_t>(std::time(nullptr));
}

LocalDateTime SystemClock::localNow() const {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    // A time the C library cannot break down (it cannot happen for the current time) leaves
    // every field 0 rather than reading an unset record.
    if (!breakDownLocalTime(now, parts)) return {};
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}
