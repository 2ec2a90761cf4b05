// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The agent grid's columns, in the order the board writes them.
enum AgentColumn : int32_t {
    kColumnId = 0,
    kColumnName = 1,
    kColumnMode = 2,
    kColumnDuration = 3,
    kColumnExtension = 4,
    kColumnExtState = 5,
    kColumnQueues = 6,
};
