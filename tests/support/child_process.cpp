// SPDX-License-Identifier: MIT
// The system-independent part of ChildProcess: the output cut into lines.
#include "support/child_process.h"

#include <algorithm>

// A complete line is taken before reading more. The end of output leads the loop round once more,
// so takeLine can still give a last line that has no end.
std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds wait) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + wait;
    for (;;) {
        if (std::optional<std::string> line = takeLine()) return line;
        if (outputEnded_) return std::nullopt;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        char buffer[4096];
        // Time already past is clamped to 0, so the poll checks without waiting.
        int64_t got = readOutput(buffer, sizeof buffer, std::max<int64_t>(left.count(), 0));
        if (got == kOutputEnded) {
            outputEnded_ = true;
        } else if (got > 0) {
            pending_.append(buffer, static_cast<std::size_t>(got));
        } else if (Clock::now() >= deadline) {
            return std::nullopt;
        }
    }
}

std::optional<std::string> ChildProcess::takeLine() {
    std::size_t end = pending_.find('\n');
    // Without '\n' a line is given only once output has ended and text remains: pending "abc" then
    // gives "abc"; pending "a\r\nb" gives "a" and leaves "b".
    if (end == std::string::npos && !(outputEnded_ && !pending_.empty())) return std::nullopt;
    std::string line = pending_.substr(0, end);
    // With no '\n' found, erasing up to npos clears all of pending_.
    pending_.erase(0, end == std::string::npos ? end : end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}
