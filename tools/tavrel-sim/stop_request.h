// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>

// Ctrl+C and a termination request (SIGINT and SIGTERM; on Windows the console's Ctrl+C,
// Ctrl+Break and close events) set `requested`, so the server ends its loop and writes its
// final state instead of dying on the spot. `requested` must outlive the program's main.
void installStopRequest(std::atomic<bool>& requested);
