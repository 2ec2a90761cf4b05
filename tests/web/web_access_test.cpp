// SPDX-License-Identifier: MIT
#include "web/web_access.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One configuration and whether webServerRefusal lets it start, which means returning nullptr.
struct Start {
    int32_t port;
    const char* host;
    const char* token;
    bool starts;
};

TEST(WebAccess, StartsOnlyWithAPortADottedAddressAndATokenOffLoopback) {
    const Start cases[] = {
        {8080, "127.0.0.1", "", true},
        {8080, "127.9.8.7", "", true},
        {8080, "192.168.1.20", "", false},  // off loopback without a token
        {8080, "0.0.0.0", "", false},
        {8080, "192.168.1.20", "0123456789abcdef", true},
        {8080, "192.168.1.20", "0123456789abcde", false},  // 15 characters
        {8080, "127.0.0.1", "0123456789abcdef;x", false},  // not a cookie value
        {8080, "127.0.0.1", "0123456789 abcdef", false},
        {0, "127.0.0.1", "", false},
        {65536, "127.0.0.1", "", false},
        {-1, "127.0.0.1", "", false},
        {8080, "localhost", "", false},  // names are never looked up
        {8080, "127.0.0.256", "", false},
        {8080, "127.0.0", "", false},
        {8080, "127.0.0.1.", "", false},
        {8080, "127.0.0.0001", "", false},
        {8080, "", "", false},
    };
    for (const Start& c : cases) {
        // Fresh settings for each case, so nothing set by one case carries into the next.
        ExtensionSettings settings;
        settings.webPort = c.port;
        settings.webHost.assign(c.host);
        settings.webToken.assign(c.token);
        const char* refusal = webServerRefusal(settings);
        // On failure the refusal's text is printed next to the case.
        EXPECT_EQ(refusal == nullptr, c.starts)
            << c.port << " " << c.host << " " << c.token << ": " << (refusal ? refusal : "");
    }
}

// The TooLong flags mark a value cut to its capacity. The stored text alone may look valid, so the
// flag by itself must refuse the start.
TEST(WebAccess, ATextSwitchLongerThanItsCapacityIsRefusedNotCut) {
    ExtensionSettings settings;
    settings.webPort = 8080;
    settings.webHost.assign("192.168.1.20");
    // 127 characters is the most the token may have, and with it an off-loopback host is accepted.
    settings.webToken.assign(std::string(127, 't').c_str());
    EXPECT_EQ(webServerRefusal(settings), nullptr);
    // The same accepted token is now refused only because the flag says it was cut.
    settings.webTokenTooLong = 1;
    EXPECT_STREQ(webServerRefusal(settings),
                 "Wallboard not started: -webtoken may have at most 127 characters");
    settings.webTokenTooLong = 0;
    settings.webHost.assign("127.000.000.001");  // what "127.000.000.0012" would be cut to
    settings.webHostTooLong = 1;
    EXPECT_NE(webServerRefusal(settings), nullptr);
}

// The offered token must have the configured token's length and every character alike. A prefix, a
// longer string or a one-character difference fails.
TEST(WebAccess, TokenMustMatchWhole) {
    const char* token = "0123456789abcdef";
    EXPECT_TRUE(tokenMatches(token, token, 16));
    EXPECT_FALSE(tokenMatches(token, "0123456789abcdeX", 16));
    EXPECT_FALSE(tokenMatches(token, "0123456789abcde", 15));
    EXPECT_FALSE(tokenMatches(token, "0123456789abcdef0", 17));
    // An empty offer never matches.
    EXPECT_FALSE(tokenMatches(token, "", 0));
    EXPECT_FALSE(tokenMatches("", "", 0));  // no token configured admits nobody by token
}

// cookieValue returns a pointer into the header text and sets length, since the value is not
// followed by a terminator. The name must match whole, so "brevix_wallboard_x" is passed over.
TEST(WebAccess, FindsTheCookieByItsWholeName) {
    std::size_t length = 0;
    const char* value = cookieValue("a=1; brevix_wallboard_x=2; brevix_wallboard=tok; z=3",
                                    kWebTokenCookie, length);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::string(value, length), "tok");
    // A cookie at the very end, with no separator after it, is still found.
    value = cookieValue("brevix_wallboard=last", kWebTokenCookie, length);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::string(value, length), "last");
    // No matching name, or an empty header, gives nullptr.
    EXPECT_EQ(cookieValue("other=1", kWebTokenCookie, length), nullptr);
    EXPECT_EQ(cookieValue("", kWebTokenCookie, length), nullptr);
}

// namesLoopback takes a Host value: "localhost" in any letter case, or a dotted 127 address, with
// an optional port of digits only. A name that merely starts with one of these is refused. So are
// an empty port, a second colon, a bracketed IPv6 address and an empty value.
TEST(WebAccess, WithoutATokenOnlyLoopbackNamesAreServed) {
    const struct {
        const char* host;
        bool served;
    } cases[] = {
        {"127.0.0.1:8080", true},
        {"127.0.0.1", true},
        {"127.5.6.7:80", true},
        {"localhost:8080", true},
        {"LocalHost", true},
        {"evil.example:8080", false},  // a name pointed at 127.0.0.1 by its owner
        {"localhost.evil.example", false},
        {"127.0.0.1.evil.example", false},
        {"192.168.1.20:8080", false},
        {"127.0.0.1:", false},
        {"127.0.0.1:80x", false},
        {"127.0.0.1:80:80", false},
        {"[::1]:8080", false},
        {"127.000.000.001", true},
        {"", false},
    };
    // Each case prints its host on failure so the failing one is named.
    for (const auto& c : cases) EXPECT_EQ(namesLoopback(c.host), c.served) << c.host;
}

}  // namespace
