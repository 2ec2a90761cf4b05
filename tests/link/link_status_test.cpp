// SPDX-License-Identifier: MIT
#include "link/link_status.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Codes above and below the known ones, 31 and -1, share one out-of-range text, while 30 still has
// its own text.
TEST(LinkStatusText, KnownCodesAndOutOfRange) {
    const struct {
        LinkStatus code;
        const char* text;
    } cases[] = {
        {0, "successful"},
        {3, "connect() function error"},
        {4, "connection already closed"},
        {17, "invalid message size received"},
        {18, "invalid read msg address header/size"},
        {23, "read msg (select()) timeout"},
        {27, "socket disconnection detected"},
        {30, "Unclassified error encountered"},
        {31, "socket_getErrorMsg(error code out of range)/application error Code"},
        {-1, "socket_getErrorMsg(error code out of range)/application error Code"},
    };
    for (const auto& c : cases) EXPECT_STREQ(socket_getErrorMsg(c.code), c.text) << c.code;
}

TEST(LinkStatusConnectionLost, ExactlyTheTenWindowsSocketsNumbers) {
    // These ten numbers count as a lost connection.
    const int32_t lost[] = {10022, 10038, 10050, 10052, 10053, 10054, 10057, 10058, 10060, 10093};
    for (int32_t error : lost) EXPECT_TRUE(socket_isConnectionLost(error)) << error;
    // Close neighbours such as 10092, 10094, 10051 and 10059 do not count, nor do small
    // errno-sized values like 22 or -1, nor 0.
    const int32_t notLost[] = {0, 10035, 10051, 10055, 10061, 10059, 10092, 10094, 22, -1};
    for (int32_t error : notLost) EXPECT_FALSE(socket_isConnectionLost(error)) << error;
}

}  // namespace
