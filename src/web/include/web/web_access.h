// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

#include "settings/extension_settings.h"

// The wallboard's access rules, kept apart from the server so they are checked without one.

inline constexpr std::size_t kMinWebTokenLength = 16;
inline constexpr const char* kWebTokenCookie = "brevix_wallboard";

// Why the wallboard must not start with these settings, or nullptr when it may: a port
// outside 1..65535, a host that is not a dotted IPv4 address, a token that is too short or
// holds characters a cookie cannot carry, and no token on an address other than loopback.
const char* webServerRefusal(const ExtensionSettings& settings);

// Four decimals 0..255 separated by dots, nothing else (names are never looked up).
bool isDottedAddress(const char* text);
// 127.x.x.x.
bool isLoopbackAddress(const char* dotted);

// Whether a Host header ("127.0.0.1:8080", "localhost") names this machine by a loopback
// address or as localhost. A board served without a token answers nothing else: a page of
// another site whose name was pointed at 127.0.0.1 (DNS rebinding) would otherwise count as
// the board's own page in the viewer's browser and could read the board.
bool namesLoopback(const char* hostHeader);

// Whether `given` (of `length` bytes, not terminated) equals `expected`, in a time that does
// not depend on where they differ.
bool tokenMatches(const char* expected, const char* given, std::size_t length);

// The value of the cookie `name` in a Cookie header ("a=1; b=2"): its start and length, or
// nullptr when the header has no such cookie.
const char* cookieValue(const char* header, const char* name, std::size_t& length);
