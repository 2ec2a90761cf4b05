// SPDX-License-Identifier: MIT
#include "board/duration_text.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kSecondsPerHour = 3600;
constexpr int64_t kSecondsPerMinute = 60;
constexpr uint64_t kFirstDayCountNotShown = 1000;
constexpr const char* kTooLong = "#ERR";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the digits at `p` (at most six, more than any field holds); nullptr when there are
// none.
const char* readNumber(const char* p, int64_t& value) {
    if (!isDigit(*p)) return nullptr;
    value = 0;
    for (int count = 0; isDigit(*p); ++p, ++count) {
        if (count == 6) return nullptr;
        value = value * 10 + (*p - '0');
    }
    return p;
}

}  // namespace

void formatDuration(int64_t seconds, char (&text)[16]) {
    // The magnitude is taken unsigned so that even INT64_MIN has one.
    const bool negative = seconds < 0;
    const uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(seconds) : static_cast<uint64_t>(seconds);
    const uint64_t days = magnitude / kSecondsPerDay;
    if (days >= kFirstDayCountNotShown) {
        std::snprintf(text, sizeof text, "%s", kTooLong);
        return;
    }
    const uint64_t rest = magnitude % kSecondsPerDay;
    const int hours = static_cast<int>(rest / kSecondsPerHour);
    const int minutes = static_cast<int>(rest % kSecondsPerHour / kSecondsPerMinute);
    const int secs = static_cast<int>(rest % kSecondsPerMinute);
    if (days > 0) {
        std::snprintf(text, sizeof text, " %3d %2d:%02d:%02d", static_cast<int>(days), hours,
                      minutes, secs);
    } else {
        std::snprintf(text, sizeof text, "     %2d:%02d:%02d", hours, minutes, secs);
    }
    // Both forms begin with a blank, so the sign takes its place and the width stays.
    if (negative) text[0] = '-';
}

// The text is "[-| ][ddd ]h:mm:ss" with blanks for padding, as formatDuration writes it.
bool readDuration(const char* text, int64_t& seconds) {
    if (std::strcmp(text, kTooLong) == 0) {
        seconds = kDurationTooLong;
        return true;
    }
    const char* p = text;
    if (*p == kAlarmMarker) ++p;
    const bool negative = *p == '-';
    if (negative) ++p;
    while (*p == ' ') ++p;
    int64_t first = 0;
    p = readNumber(p, first);
    if (p == nullptr) return false;
    int64_t days = 0;
    int64_t hours = first;
    if (*p == ' ') {
        days = first;
        while (*p == ' ') ++p;
        if ((p = readNumber(p, hours)) == nullptr) return false;
    }
    int64_t minutes = 0;
    int64_t secs = 0;
    if (*p != ':' || (p = readNumber(p + 1, minutes)) == nullptr) return false;
    if (*p != ':' || (p = readNumber(p + 1, secs)) == nullptr) return false;
    if (*p != '\0') return false;
    const int64_t magnitude =
        days * kSecondsPerDay + hours * kSecondsPerHour + minutes * kSecondsPerMinute + secs;
    seconds = negative ? -magnitude : magnitude;
    return true;
}
