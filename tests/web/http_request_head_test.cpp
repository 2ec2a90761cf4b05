// SPDX-License-Identifier: MIT
#include "web/http_request_head.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pairs the bytes received so far with the verdict readHttpHead must give for exactly those bytes.
struct Case {
    std::string bytes;
    HeadReading reading;
};

TEST(HttpRequestHead, ReadsAWholeHeadAndCountsItsBodyAgainstTheBound) {
    // The filler header alone is longer than kMaxHttpRequestBytes, so the head is too large
    // whether or not its closing blank line has arrived yet.
    const std::string filler = "X-Filler: " + std::string(kMaxHttpRequestBytes, 'f') + "\r\n";
    const std::string get = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // Content-Length 8100 must fit the bound with this head and 8150 must not, so the bound on
    // head plus body falls between them. A length too long for any integer still counts as
    // BodyTooLarge. A sign, an exponent, a repeated header in another letter case, or chunked
    // encoding is Malformed.
    const Case cases[] = {
        {get + "\r\n", HeadReading::Complete},
        {get, HeadReading::Incomplete},
        {"GET / HTTP/1.1\r\nHost: 127.0", HeadReading::Incomplete},
        {"", HeadReading::Incomplete},
        // The bound holds for the head, however it arrived, and for head and body together.
        {get + filler, HeadReading::HeadTooLarge},
        {get + filler + "\r\n", HeadReading::HeadTooLarge},
        {get + "Content-Length: 8150\r\n\r\n", HeadReading::BodyTooLarge},
        {get + "Content-Length: 1000000000\r\n\r\n", HeadReading::BodyTooLarge},
        {get + "Content-Length: 12\r\n\r\n", HeadReading::Complete},
        {get + "Content-Length: 8100\r\n\r\n", HeadReading::Complete},
        // A length that is not digits, two lengths, a body of unknown length.
        {get + "Content-Length: 1e9\r\n\r\n", HeadReading::Malformed},
        {get + "Content-Length: -1\r\n\r\n", HeadReading::Malformed},
        {get + "Content-Length: 123456789012345678901234567890\r\n\r\n", HeadReading::BodyTooLarge},
        {get + "Content-Length: 1\r\ncontent-length: 1\r\n\r\n", HeadReading::Malformed},
        {get + "Transfer-Encoding: chunked\r\n\r\n", HeadReading::Malformed},
        // Not a request line, not a header.
        {"GET /\r\n\r\n", HeadReading::Malformed},
        {"GET / HTTP/2\r\n\r\n", HeadReading::Malformed},
        {"GET nothing HTTP/1.1\r\n\r\n", HeadReading::Malformed},
        {"GET  / HTTP/1.1\r\n\r\n", HeadReading::Malformed},
        {get + "no colon\r\n\r\n", HeadReading::Malformed},
        {get + " folded: line\r\n\r\n", HeadReading::Malformed},
        {get + ": no name\r\n\r\n", HeadReading::Malformed},
    };
    // Each case reads into a fresh head, so no field carries over from the one before.
    for (const Case& c : cases) {
        HttpRequestHead head;
        EXPECT_EQ(readHttpHead(c.bytes, head), c.reading) << c.bytes.substr(0, 80);
    }
}

TEST(HttpRequestHead, GivesTheFieldsTheServerUsesWhateverTheirCase) {
    // Header names come in mixed case and the cookie value has extra spaces at both ends. Three
    // body bytes are followed by a second request, as when requests are pipelined.
    const std::string bytes =
        "GET /live?token=abc HTTP/1.1\r\nHOST: 127.0.0.1:8080\r\ncookie:  a=1; b=2 \r\n"
        "Upgrade: websocket\r\norigin: http://127.0.0.1:8080\r\ncontent-length: 3\r\n"
        "Sec-WebSocket-Key: a2V5\r\nsec-websocket-version: 13\r\n\r\n"
        "abcGET / HTTP/1.1\r\n\r\n";
    HttpRequestHead head;
    // Complete even though more bytes follow: reading stops at the blank line, and the body is
    // left to the caller.
    ASSERT_EQ(readHttpHead(bytes, head), HeadReading::Complete);
    EXPECT_EQ(head.method, "GET");
    EXPECT_EQ(head.target, "/live?token=abc");
    EXPECT_EQ(head.host, "127.0.0.1:8080");
    EXPECT_EQ(head.cookie, "a=1; b=2");
    EXPECT_EQ(head.upgrade, "websocket");
    EXPECT_EQ(head.origin, "http://127.0.0.1:8080");
    EXPECT_EQ(head.webSocketKey, "a2V5");
    EXPECT_EQ(head.webSocketVersion, "13");
    EXPECT_EQ(head.contentLength, 3u);
    // headLength counts up to and including the blank line, so the body starts right at it.
    EXPECT_EQ(bytes.substr(head.headLength, 3), "abc");
    // The next request follows the body.
    HttpRequestHead next;
    // Skipping headLength plus contentLength lands on the next request. It has no Host header, so
    // host stays empty.
    ASSERT_EQ(readHttpHead(std::string_view(bytes).substr(head.headLength + 3), next),
              HeadReading::Complete);
    EXPECT_EQ(next.target, "/");
    EXPECT_EQ(next.host, "");
}

}  // namespace
