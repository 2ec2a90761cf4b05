// SPDX-License-Identifier: MIT
#pragma once

// What the test process holds at the moment it is made: open descriptors (handles on
// Windows) and threads. process_counts_posix.cpp reads /proc, process_counts_windows.cpp asks the
// system.
struct ProcessCounts {
    ProcessCounts();
    int descriptors = 0;
    int threads = 0;
};
