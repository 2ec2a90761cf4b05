// SPDX-License-Identifier: MIT
#include "web/http_request_head.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Compares ASCII case-insensitively; the cast to unsigned char keeps tolower away from negative
// values.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// When char is signed, bytes from 0x80 up are negative and are caught by `c <= ' '`, so only
// printable ASCII without ':' passes.
bool isToken(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c <= ' ' || c >= 0x7F || c == ':') return false;
    return true;
}

// "METHOD target HTTP/1.x".
bool readRequestLine(std::string_view line, HttpRequestHead& head) {
    const std::size_t first = line.find(' ');
    // Any extra space lands in the version, which then fails: "GET /a b HTTP/1.1" leaves "b
    // HTTP/1.1".
    const std::size_t second = line.find(' ', first == std::string_view::npos ? 0 : first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos) return false;
    head.method = line.substr(0, first);
    head.target = line.substr(first + 1, second - first - 1);
    const std::string_view version = line.substr(second + 1);
    return isToken(head.method) && isToken(head.target) && head.target.front() == '/' &&
           (version == "HTTP/1.1" || version == "HTTP/1.0");
}

// Digits only; any length past the bound counts as just past it, so no sum can overflow.
bool readLength(std::string_view value, std::size_t& length) {
    if (value.empty()) return false;
    length = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') return false;
        // The value is clamped at the bound plus one, so length*10 never overflows: with the bound
        // at 8192, "9999" already gives 8193, and longer digit runs stay at 8193.
        length =
            std::min(length * 10 + static_cast<std::size_t>(c - '0'), kMaxHttpRequestBytes + 1);
    }
    return true;
}

bool readHeader(std::string_view line, HttpRequestHead& head, bool& sawLength) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !isToken(line.substr(0, colon))) return false;
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (sameName(name, "content-length")) {
        // A second Content-Length is Malformed even when it repeats the same value.
        if (sawLength) return false;
        sawLength = true;
        return readLength(value, head.contentLength);
    }
    if (sameName(name, "transfer-encoding")) return false;
    // The first non-empty value of each kept header wins; other headers are accepted and ignored.
    if (sameName(name, "host") && head.host.empty()) head.host = value;
    if (sameName(name, "cookie") && head.cookie.empty()) head.cookie = value;
    if (sameName(name, "upgrade") && head.upgrade.empty()) head.upgrade = value;
    if (sameName(name, "origin") && head.origin.empty()) head.origin = value;
    if (sameName(name, "sec-websocket-key") && head.webSocketKey.empty()) head.webSocketKey = value;
    if (sameName(name, "sec-websocket-version") && head.webSocketVersion.empty())
        head.webSocketVersion = value;
    return true;
}

}  // namespace

HeadReading readHttpHead(std::string_view bytes, HttpRequestHead& head) {
    // The head is reset so no field survives from an earlier call.
    head = HttpRequestHead{};
    // The whole "\r\n\r\n" must lie within the first kMaxHttpRequestBytes, so headLength never
    // exceeds the bound.
    const std::size_t blank = bytes.substr(0, kMaxHttpRequestBytes).find("\r\n\r\n");
    if (blank == std::string_view::npos) {
        return bytes.size() >= kMaxHttpRequestBytes ? HeadReading::HeadTooLarge
                                                    : HeadReading::Incomplete;
    }
    head.headLength = blank + 4;
    // The slice keeps the last header's CRLF but drops the blank line, so every line ends in CRLF
    // and the loop stops as rest empties. For "GET / HTTP/1.1\r\nHost: a\r\n\r\n", blank is 23,
    // headLength is 27, and rest holds 25 bytes.
    std::string_view rest = bytes.substr(0, blank + kLineEnd.size());
    std::size_t end = rest.find(kLineEnd);
    if (!readRequestLine(rest.substr(0, end), head)) return HeadReading::Malformed;
    rest.remove_prefix(end + kLineEnd.size());
    bool sawLength = false;
    while (!rest.empty()) {
        end = rest.find(kLineEnd);
        if (!readHeader(rest.substr(0, end), head, sawLength)) return HeadReading::Malformed;
        rest.remove_prefix(end + kLineEnd.size());
    }
    // Because contentLength is at most the bound plus one, the sum cannot overflow: a head of 200
    // bytes with a length of 8000 gives 8200, which is BodyTooLarge.
    return head.headLength + head.contentLength > kMaxHttpRequestBytes ? HeadReading::BodyTooLarge
                                                                       : HeadReading::Complete;
}
