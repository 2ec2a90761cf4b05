// SPDX-License-Identifier: MIT
#include "web/json_text.h"

#include <charconv>

#include "settings/server_bytes.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void appendUnicodeEscape(std::string& out, unsigned char byte) {
    out += "\\u00";
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
}

// One ASCII byte, escaped where JSON or an HTML page needs it.
void appendAsciiByte(std::string& out, unsigned char byte) {
    switch (byte) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    if (byte < 0x20 || byte == '<' || byte == 0x7F) {
        appendUnicodeEscape(out, byte);
    } else {
        out += static_cast<char>(byte);
    }
}

// Takes each byte of 0x80 and above as a Windows-1252 character and writes its UTF-8 encoding; the
// text ends at its first zero byte.
void appendWindows1252(std::string& out, const unsigned char* bytes) {
    for (const unsigned char* p = bytes; *p != '\0'; ++p) {
        if (*p < 0x80) {
            appendAsciiByte(out, *p);
            continue;
        }
        // Four bytes hold the longest UTF-8 sequence; appendUtf8 reports in length how many it
        // wrote.
        char encoded[4];
        std::size_t length = 0;
        appendUtf8(windows1252Character(*p), encoded, sizeof encoded, length);
        out.append(encoded, length);
    }
}

// Valid UTF-8 passes as it is; only its ASCII bytes may need escaping.
void appendUtf8Text(std::string& out, const unsigned char* bytes) {
    for (const unsigned char* p = bytes; *p != '\0'; ++p) {
        if (*p < 0x80) {
            appendAsciiByte(out, *p);
        } else {
            out += static_cast<char>(*p);
        }
    }
}

}  // namespace

void appendJsonString(std::string& out, const char* bytes) {
    out += '"';
    // A null text is written as the empty string "".
    if (bytes != nullptr) {
        const auto* unsignedBytes = reinterpret_cast<const unsigned char*>(bytes);
        const Utf8Reading utf8 = readAsUtf8(bytes);
        // The text is copied as UTF-8 only when readAsUtf8 reports it both whole and multi-byte;
        // otherwise each high byte is read as Windows-1252. Plain ASCII comes out the same either
        // way, because both paths pass bytes below 0x80 to appendAsciiByte.
        if (utf8.whole && utf8.multiByte) {
            appendUtf8Text(out, unsignedBytes);
        } else {
            appendWindows1252(out, unsignedBytes);
        }
    }
    out += '"';
}

void appendJsonColour(std::string& out, uint32_t bgr) {
    // The lowest byte is written first: 0x123456 becomes "#563412", so a colour kept
    // blue-green-red comes out in the page's #rrggbb order.
    const unsigned channels[] = {bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF};
    out += "\"#";
    for (unsigned channel : channels) {
        out += kHexDigits[channel >> 4];
        out += kHexDigits[channel & 0x0F];
    }
    out += '"';
}

void appendJsonNumber(std::string& out, int64_t value) {
    // 24 characters hold any int64_t; the longest is the 20 characters of the most negative value
    // with its sign, so to_chars always fits here.
    char digits[24];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, written.ptr);
}
