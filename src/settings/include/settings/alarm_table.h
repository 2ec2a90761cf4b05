// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Duration alarms from the options file's alarm= lines: for each mode slot (ModeCode + 1, as
// the colour tables), the seconds in the mode from which an agent is in alarm; 0 for none.
struct AlarmTable {
    static constexpr int kSlots = 16;
    int32_t seconds[kSlots] = {};

    bool any() const {
        for (int32_t limit : seconds) {
            if (limit > 0) return true;
        }
        return false;
    }
};
