// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The Duration column's text: "     h:mm:ss" under a day, " ddd hh:mm:ss" up to 999 days,
// "#ERR" from 1000 days. A negative duration (the clock was set back) shows the same
// form with a '-' in place of its first blank.
void formatDuration(int64_t seconds, char (&text)[16]);

// Takes the place of a duration's first blank while its agent is in alarm.
inline constexpr char kAlarmMarker = '!';

// The seconds a Duration text stands for, for sorting by duration: false for a text that is
// no duration. "#ERR" reads as kDurationTooLong, beyond every duration shown. An alarm marker
// in front is read over.
inline constexpr int64_t kDurationTooLong = INT64_MAX;
bool readDuration(const char* text, int64_t& seconds);
