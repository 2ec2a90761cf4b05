// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

// The wallboard answers GET and nothing else, so it reads requests itself, whole and bounded:
// the request line, its headers and any body together may take kMaxHttpRequestBytes, however
// many pieces they arrive in.
inline constexpr std::size_t kMaxHttpRequestBytes = 8192;

// One request's head as it was sent; the texts point into the bytes it was read from.
struct HttpRequestHead {
    std::string_view method;
    std::string_view target;  // path and query, as sent
    std::string_view host;
    std::string_view cookie;
    std::string_view upgrade;
    std::string_view origin;
    std::string_view webSocketKey;
    std::string_view webSocketVersion;
    std::size_t headLength = 0;     // the request line and headers with the blank line
    std::size_t contentLength = 0;  // the body that follows them
};

enum class HeadReading {
    Incomplete,    // no blank line yet, and room for more
    Complete,      // head read; the request is headLength + contentLength bytes
    HeadTooLarge,  // no blank line within the bound
    BodyTooLarge,  // head and body would pass the bound
    Malformed,     // not a request line and headers, a Content-Length that is not digits,
                   // two of them, or a Transfer-Encoding (a body of unknown length)
};

// Reads the head at the start of `bytes`, which may hold more than one request.
HeadReading readHttpHead(std::string_view bytes, HttpRequestHead& head);
