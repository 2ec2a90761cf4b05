// SPDX-License-Identifier: MIT
#include "link/link_status.h"

#include <cstddef>

namespace {

// Indexed by LinkStatus: the text at position n belongs to code n, so the order must follow the
// codes.
constexpr const char* kStatusTexts[] = {
    "successful",
    "bind() function error",
    "close handle with error",
    "connect() function error",
    "connection already closed",
    "connection not ready for transaction",
    "connection request is rejected",
    "error in gethostbyname()",
    "error in gethostname()",
    "error in memory allocation",
    "invalid read msg size",
    "error in read msg select() function",
    "send msg size too big",
    "get result time-out",
    "invalid host name or IP address",
    "invalid IP port value",
    "invalid message type received",
    "invalid message size received",
    "invalid read msg address header/size",
    "invalid send msg address/size",
    "invalid socket handle",
    "invalid transaction id",
    "listen() function error",
    "read msg (select()) timeout",
    "retry limits expired",
    "send() function error",
    "send() complete only partial data",
    "socket disconnection detected",
    "socket() function error",
    "Socket send function failed",
    "Unclassified error encountered",
};
constexpr std::size_t kStatusCount = sizeof kStatusTexts / sizeof kStatusTexts[0];
// Codes run 0 to 30; adding or removing a text without changing the codes stops the build here.
static_assert(kStatusCount == 31);

// Returned for a negative code or one of 31 or more.
constexpr const char* kOutOfRangeText =
    "socket_getErrorMsg(error code out of range)/application error Code";

// Windows Sockets error numbers that count as a lost connection; on POSIX the errno values are
// mapped into these numbers before they are compared.
constexpr int32_t kConnectionLostErrors[] = {10022, 10038, 10050, 10052, 10053,
                                             10054, 10057, 10058, 10060, 10093};

}  // namespace

const char* socket_getErrorMsg(LinkStatus code) {
    // The negative check comes first, so the cast to size_t never turns a negative code into a
    // large index.
    if (code < 0 || static_cast<std::size_t>(code) >= kStatusCount) return kOutOfRangeText;
    return kStatusTexts[code];
}

bool socket_isConnectionLost(int32_t error) {
    // A linear scan of ten values.
    for (int32_t lost : kConnectionLostErrors) {
        if (error == lost) return true;
    }
    return false;
}

LinkStatus statusOfSocketError(int32_t socketError, LinkStatus otherwise) {
    // A listed error becomes the connection-already-closed code; any other keeps the caller's
    // fallback.
    return socket_isConnectionLost(socketError) ? kLinkAlreadyClosed : otherwise;
}
