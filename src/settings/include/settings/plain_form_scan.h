// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

// The quick reading of a line form's plain lines, beside the C library's sscanf(). A saved
// file holds only plain lines: numbers as digits with at most a minus sign (and a decimal
// point in a real), each followed by the form's next character, and texts of %[^;]. Those
// are read here without the C library's stream machinery, which is what a file of millions
// of lines spends its time in. Anything else (white space, a plus sign, an exponent, a
// number of 19 digits or more, a line that does not match to the form's end) is left to
// sscanf(), so that every line reads exactly as sscanf() reads it.

// Where one conversion's value goes.
struct ScanTarget {
    enum class Kind { Integer, Real, Text };
    Kind kind;
    void* place;
};

inline ScanTarget scanTarget(long long* value) {
    return {ScanTarget::Kind::Integer, value};
}
inline ScanTarget scanTarget(float* value) {
    return {ScanTarget::Kind::Real, value};
}
inline ScanTarget scanTarget(char* text) {
    return {ScanTarget::Kind::Text, text};
}

// Reads `line` by `format` (conversions %lld, %f and %[^;] only, for `targets` in order) when
// the line is plain and matches the whole form: then every target is written and the number
// of conversions returned. Otherwise nothing is written and the result is kNotPlain.
inline constexpr int kNotPlain = -2;
int scanPlainForm(const char* line, const char* format, const ScanTarget* targets,
                  std::size_t count);
