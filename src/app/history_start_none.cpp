// SPDX-License-Identifier: MIT
#include "app/history_start.h"

// Makes no recorder: it says so on the status line and returns null.
std::unique_ptr<BoardHistory> startHistory(const HistorySources& sources) {
    sources.messages.setStatusLine("History off: this build of the program has no record");
    return nullptr;
}
