// SPDX-License-Identifier: MIT
#include "link/errno_mapping.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "link/link_status.h"

namespace {

// Each errno is first turned into a Windows Sockets number, and that number is then classified
// with kLinkSocketError as the fallback. ENOMEM and 0 have no such number and become 0.
TEST(LinkStatusErrno, MapsOntoWindowsSocketsNumbersAndClassifies) {
    const struct {
        int errnoValue;
        int32_t winsock;
        LinkStatus status;  // with 28 as the status for errors that are no connection loss
    } cases[] = {
        {EBADF, 10038, 4},     {ENOTSOCK, 10038, 4},     {ECONNRESET, 10054, 4},
        {EPIPE, 10058, 4},     {ENOTCONN, 10057, 4},     {ETIMEDOUT, 10060, 4},
        {EINVAL, 10022, 4},    {ECONNABORTED, 10053, 4}, {ENETDOWN, 10050, 4},
        {ENETRESET, 10052, 4}, {EAGAIN, 10035, 28},      {ECONNREFUSED, 10061, 28},
        {ENOBUFS, 10055, 28},  {ENOMEM, 0, 28},          {0, 0, 28},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(winsockErrorOf(c.errnoValue), c.winsock) << c.errnoValue;
        EXPECT_EQ(statusOfSocketError(c.winsock, kLinkSocketError), c.status) << c.errnoValue;
    }
}

}  // namespace
