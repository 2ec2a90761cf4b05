// SPDX-License-Identifier: MIT
#include "web/web_access.h"

#include <cctype>
#include <cstring>
#include <string_view>

namespace {

constexpr int kMaxPort = 65535;
// Ties the refusal's "at most 127 characters" to the token's capacity, so changing one without the
// other fails to compile.
static_assert(decltype(ExtensionSettings::webToken)::capacity == 127,
              "the refusal names the capacity");

// What RFC 6265 allows in a cookie value without quotes.
bool isCookieCharacter(char c) {
    // Refuses control bytes, the blank and DEL, and the quote, comma, semicolon and backslash.
    return c > 0x20 && c < 0x7F && c != '"' && c != ',' && c != ';' && c != '\\';
}

bool isCookieText(const char* text) {
    // Empty text passes; the refusal checks the length on its own.
    for (const char* p = text; *p != '\0'; ++p)
        if (!isCookieCharacter(*p)) return false;
    return true;
}

// Reads one decimal part of a dotted address; false unless it is 1 to 3 digits up to 255.
bool readAddressPart(const char*& p) {
    int value = 0;
    int digits = 0;
    // Up to four digits are read so that a fourth marks the part as too long: "1234" fails, "256"
    // fails on its value and "007" passes.
    while (*p >= '0' && *p <= '9' && digits < 4) {
        value = value * 10 + (*p - '0');
        ++digits;
        ++p;
    }
    return digits >= 1 && digits <= 3 && value <= 255;
}

// The host part of a Host header without its ":port"; false when the port is not digits.
bool splitPort(const char* header, std::string_view& host) {
    const char* colon = std::strchr(header, ':');
    if (colon == nullptr) {
        host = header;
        return true;
    }
    host = std::string_view(header, static_cast<std::size_t>(colon - header));
    if (colon[1] == '\0') return false;
    for (const char* p = colon + 1; *p != '\0'; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

bool isLocalhost(std::string_view host) {
    constexpr std::string_view kLocalhost = "localhost";
    // Matches "localhost" in any case and nothing longer: "LocalHost" passes, "localhost." does
    // not.
    if (host.size() != kLocalhost.size()) return false;
    for (std::size_t i = 0; i < host.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(host[i])) != kLocalhost[i]) return false;
    return true;
}

}  // namespace

const char* webServerRefusal(const ExtensionSettings& settings) {
    // The checks run in order, and the first that fails gives the message.
    if (settings.webPort < 1 || settings.webPort > kMaxPort) {
        return "Wallboard not started: -web needs a port of 1 to 65535";
    }
    if (settings.webHostTooLong || !isDottedAddress(settings.webHost.c_str())) {
        return "Wallboard not started: -webhost needs a dotted address such as 192.168.1.20";
    }
    if (settings.webTokenTooLong) {
        return "Wallboard not started: -webtoken may have at most 127 characters";
    }
    const char* token = settings.webToken.c_str();
    // An empty token is left to the next check, which allows it only on a loopback host.
    if (!settings.webToken.empty() &&
        (std::strlen(token) < kMinWebTokenLength || !isCookieText(token))) {
        return "Wallboard not started: -webtoken needs at least 16 characters, without blanks, "
               "quotes, commas, semicolons or backslashes";
    }
    if (settings.webToken.empty() && !isLoopbackAddress(settings.webHost.c_str())) {
        return "Wallboard not started: an address other than 127.x.x.x needs -webtoken";
    }
    return nullptr;
}

bool isDottedAddress(const char* text) {
    const char* p = text;
    for (int part = 0; part < 4; ++part) {
        if (part != 0 && *p++ != '.') return false;
        if (!readAddressPart(p)) return false;
    }
    return *p == '\0';
}

bool isLoopbackAddress(const char* dotted) {
    // Looks only at the first four characters, so callers check the dotted form first.
    return std::strncmp(dotted, "127.", 4) == 0;
}

bool namesLoopback(const char* hostHeader) {
    std::string_view host;
    if (!splitPort(hostHeader, host)) return false;
    if (isLocalhost(host)) return true;
    // The address is checked in a copy of its own, ended where the port began.
    char address[16] = {};
    if (host.size() >= sizeof address) return false;
    host.copy(address, host.size());
    return isDottedAddress(address) && isLoopbackAddress(address);
}

bool tokenMatches(const char* expected, const char* given, std::size_t length) {
    const std::size_t expectedLength = std::strlen(expected);
    // A length that differs sets the difference from the start, and the loop still runs over all
    // of given, so the time follows only the given length.
    unsigned difference = expectedLength == length ? 0u : 1u;
    for (std::size_t i = 0; i < length; ++i) {
        // The expected text is read around modulo its length and never past its end; an empty one
        // is never read and never matches.
        const char wanted = expectedLength == 0 ? '\0' : expected[i % expectedLength];
        difference |= static_cast<unsigned char>(wanted ^ given[i]);
    }
    return difference == 0 && expectedLength != 0;
}

const char* cookieValue(const char* header, const char* name, std::size_t& length) {
    const std::size_t nameLength = std::strlen(name);
    for (const char* p = header; p != nullptr && *p != '\0';) {
        while (*p == ' ' || *p == ';') ++p;
        const char* end = std::strchr(p, ';');
        if (end == nullptr) end = p + std::strlen(p);
        // The name must start the cookie and be followed by '='. For "a=1; brevix_wallboard=xyz"
        // the second cookie gives "xyz" with length 3, while "brevix_wallboard2=x" does not match;
        // the first match wins.
        if (std::strncmp(p, name, nameLength) == 0 && p[nameLength] == '=') {
            length = static_cast<std::size_t>(end - (p + nameLength + 1));
            return p + nameLength + 1;
        }
        p = end;
    }
    return nullptr;
}
