// SPDX-License-Identifier: MIT
#include "settings/decimal.h"

#include <cstdint>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool isClassicSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int32_t readDecimal(const char* text) {
    // A null text reads as 0, the same as a text with no digits.
    if (text == nullptr) return 0;
    const char* p = text;
    while (isClassicSpace(*p)) ++p;
    bool negative = false;
    // Only one sign is taken: "--5" reads as 0, since the second '-' is not a digit.
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    int64_t magnitude = 0;
    for (; isDigit(*p); ++p) {
        // Past 32 bits the value saturates; stop growing so the 64-bit sum cannot overflow.
        if (magnitude <= INT32_MAX) magnitude = magnitude * 10 + (*p - '0');
    }
    // "-2147483648" builds a magnitude of 2147483648, which the 64-bit sum holds, so negating
    // gives exactly INT32_MIN; a longer run of digits stops growing once past INT32_MAX and is
    // clamped below.
    int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}
