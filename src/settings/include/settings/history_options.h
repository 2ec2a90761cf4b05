// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The options file's lines for the history record (-history): how many days the record
// keeps, and when the supervisors' day begins (local time), from which the day's totals
// count.
struct HistoryOptions {
    static constexpr int32_t kDefaultDays = 35;
    static constexpr int32_t kMostDays = 3660;
    static constexpr int32_t kMinutesPerDay = 24 * 60;

    int32_t keepDays = kDefaultDays;
    int32_t shiftStartMinutes = 0;  // minutes after local midnight
};
