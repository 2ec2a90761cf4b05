// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The latest moment at or before `nowMs` at which the clock on the wall read the shift
// start, `minutes` after local midnight: today's, or yesterday's while today's is to come.
int64_t shiftStartBefore(int64_t nowMs, int32_t minutes);

// Milliseconds since 1970 UTC by the system's clock.
int64_t systemMilliseconds();
