// SPDX-License-Identifier: MIT
#include "settings/config_lines.h"

#include <cstdint>
#include <cstring>

#include "settings/decimal.h"

namespace {

// Also drops the newline that fgets keeps, so a line of only blanks ends up empty and next() skips
// it.
void removeTrailingWhiteSpace(char* line) {
    std::size_t length = std::strlen(line);
    while (length > 0 && isClassicSpace(line[length - 1])) --length;
    line[length] = '\0';
}

}  // namespace

const char* ConfigLineReader::next() {
    while (std::fgets(line_, kBufferSize, file_) != nullptr) {
        // The comment test runs before trimming, so only a '#' in the very first column marks a
        // comment.
        if (line_[0] == '#') continue;
        removeTrailingWhiteSpace(line_);
        if (line_[0] != '\0') return line_;
    }
    return nullptr;
}

bool allFitInt32(const long long* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (values[i] < INT32_MIN || values[i] > INT32_MAX) return false;
    }
    return true;
}
