// SPDX-License-Identifier: MIT
#include "settings/plain_form_scan.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kMostConversions = 12;
// 18 digits always fit in a long long: no overflow to decide.
constexpr std::size_t kMostIntegerDigits = 18;
// Beyond this many digits a real goes to sscanf() as it is.
constexpr std::size_t kMostRealDigits = 15;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t digitsAt(const char* text) {
    std::size_t count = 0;
    while (isDigit(text[count])) ++count;
    return count;
}

// A read value, kept until the whole line has matched.
struct ReadValue {
    const char* start = nullptr;
    std::size_t length = 0;
};

// The length of a plain integer at `text`, or 0.
std::size_t plainInteger(const char* text) {
    const std::size_t sign = text[0] == '-' ? 1 : 0;
    const std::size_t digits = digitsAt(text + sign);
    return digits > 0 && digits <= kMostIntegerDigits ? sign + digits : 0;
}

// The length of a plain real at `text`, or 0; the character after it must be `follower`,
// which no real continues with.
std::size_t plainReal(const char* text, char follower) {
    if (follower != ';' && follower != ',' && follower != ':' && follower != '|') return 0;
    const std::size_t sign = text[0] == '-' ? 1 : 0;
    const std::size_t whole = digitsAt(text + sign);
    if (whole == 0 || whole > kMostRealDigits) return 0;
    std::size_t length = sign + whole;
    if (text[length] == '.') {
        const std::size_t fraction = digitsAt(text + length + 1);
        if (fraction == 0 || fraction > kMostRealDigits) return 0;
        length += 1 + fraction;
    }
    return text[length] == follower ? length : 0;
}

// The length of a %[^;] text at `text`, or 0 when it is empty.
std::size_t plainText(const char* text) {
    return std::strcspn(text, ";");
}

// The same conversion sscanf() makes. Under a locale whose decimal point is not '.' it stops
// early, and sscanf() must then decide: false.
bool convertReal(const ReadValue& value, float& real) {
    char* end = nullptr;
    real = std::strtof(value.start, &end);
    return end == value.start + value.length;
}

void store(const ScanTarget& target, const ReadValue& value, float real) {
    switch (target.kind) {
        case ScanTarget::Kind::Integer:
            *static_cast<long long*>(target.place) = std::strtoll(value.start, nullptr, 10);
            break;
        case ScanTarget::Kind::Real:
            *static_cast<float*>(target.place) = real;
            break;
        case ScanTarget::Kind::Text:
            std::memcpy(target.place, value.start, value.length);
            static_cast<char*>(target.place)[value.length] = '\0';
            break;
    }
}

// The conversion at `format` (just after its '%'), read at `text`: its length in the format
// and in the text, both 0 when it is not plain.
struct Conversion {
    std::size_t formatLength = 0;
    std::size_t textLength = 0;
    ScanTarget::Kind kind = ScanTarget::Kind::Integer;
};

Conversion readConversion(const char* format, const char* text) {
    if (std::strncmp(format, "lld", 3) == 0) {
        return {3, plainInteger(text), ScanTarget::Kind::Integer};
    }
    if (format[0] == 'f') return {1, plainReal(text, format[1]), ScanTarget::Kind::Real};
    if (std::strncmp(format, "[^;]", 4) == 0) return {4, plainText(text), ScanTarget::Kind::Text};
    return {};
}

}  // namespace

int scanPlainForm(const char* line, const char* format, const ScanTarget* targets,
                  std::size_t count) {
    ReadValue values[kMostConversions];
    std::size_t converted = 0;
    while (*format != '\0') {
        if (*format != '%') {
            if (*format != *line || *format == ' ') return kNotPlain;
            ++format;
            ++line;
            continue;
        }
        const Conversion conversion = readConversion(format + 1, line);
        if (conversion.textLength == 0 || converted == count || converted == kMostConversions ||
            targets[converted].kind != conversion.kind) {
            return kNotPlain;
        }
        values[converted++] = {line, conversion.textLength};
        format += 1 + conversion.formatLength;
        line += conversion.textLength;
    }
    if (converted != count) return kNotPlain;
    float reals[kMostConversions] = {};
    for (std::size_t i = 0; i < count; ++i) {
        if (targets[i].kind == ScanTarget::Kind::Real && !convertReal(values[i], reals[i])) {
            return kNotPlain;
        }
    }
    for (std::size_t i = 0; i < count; ++i) store(targets[i], values[i], reals[i]);
    return static_cast<int>(count);
}
