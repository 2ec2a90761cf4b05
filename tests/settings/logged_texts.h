// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/line_ends.h"
#include "support/temp_work_dir.h"

// The texts in the debug log of FakeClock's default day, each line's time stamp checked and
// taken off. Every line ends in the platform's line end.
inline std::vector<std::string> loggedTexts(const TempWorkDir& dir) {
    const std::string stamp = "2024-03-05 14:07:09 ";
    const std::string lineEnd = kLineEnd;
    const std::string log = dir.read("BrevixLog-20240305.debug");
    std::vector<std::string> texts;
    for (std::size_t at = 0; at < log.size();) {
        std::size_t end = log.find(lineEnd, at);
        EXPECT_NE(end, std::string::npos) << "the last line has its line end";
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(at, end - at);
        at = end + lineEnd.size();
        EXPECT_EQ(line.compare(0, stamp.size(), stamp), 0) << line;
        texts.push_back(line.size() < stamp.size() ? line : line.substr(stamp.size()));
    }
    return texts;
}
