// SPDX-License-Identifier: MIT
#include "tavrel-sim/number_text.h"

#include <charconv>

namespace {

template <typename Number>
bool readWhole(std::string_view text, Number& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // Both conditions are needed. from_chars stops at the first character it cannot use, so "12x"
    // or "0.5,2" would otherwise pass. An empty text, a leading space and a leading '+' are
    // refused too.
    return error == std::errc() && stop == end;
}

}  // namespace

bool readWholeNumber(std::string_view text, int64_t low, int64_t high, int64_t& value) {
    int64_t parsed = 0;
    // `value` is written only on success, so a refused text leaves the caller's default in place.
    if (!readWhole(text, parsed) || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

bool readFraction(std::string_view text, double low, double high, double& value) {
    double parsed = 0;
    // The comparison also refuses NaN.
    if (!readWhole(text, parsed) || !(parsed >= low && parsed <= high)) return false;
    value = parsed;
    return true;
}
