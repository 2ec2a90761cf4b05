// SPDX-License-Identifier: MIT
#include "link/errno_mapping.h"

#include <cerrno>

namespace {

// One row of the translation table: a POSIX errno value and the Windows Sockets number reported
// for it; several errno values may share a number, as EPIPE and ESHUTDOWN both give 10058.
struct ErrnoMapping {
    int errnoValue;
    int32_t winsockError;
};

// Windows Sockets numbers are WSABASEERR (10000) plus the BSD errno of the same meaning.
constexpr ErrnoMapping kErrnoMappings[] = {
    {EINTR, 10004},        {EBADF, 10038},       {EACCES, 10013},          {EFAULT, 10014},
    {EINVAL, 10022},       {EMFILE, 10024},      {EAGAIN, 10035},          {EINPROGRESS, 10036},
    {EALREADY, 10037},     {ENOTSOCK, 10038},    {EDESTADDRREQ, 10039},    {EMSGSIZE, 10040},
    {EPROTOTYPE, 10041},   {ENOPROTOOPT, 10042}, {EPROTONOSUPPORT, 10043}, {EOPNOTSUPP, 10045},
    {EAFNOSUPPORT, 10047}, {EADDRINUSE, 10048},  {EADDRNOTAVAIL, 10049},   {ENETDOWN, 10050},
    {ENETUNREACH, 10051},  {ENETRESET, 10052},   {ECONNABORTED, 10053},    {ECONNRESET, 10054},
    {ENOBUFS, 10055},      {EISCONN, 10056},     {ENOTCONN, 10057},        {EPIPE, 10058},
    {ESHUTDOWN, 10058},    {ETIMEDOUT, 10060},   {ECONNREFUSED, 10061},    {EHOSTDOWN, 10064},
    {EHOSTUNREACH, 10065},
};

}  // namespace

// Scans the table in order and returns the first row whose errno matches, so ECONNRESET gives
// 10054; where a platform gives two listed names one value, the earlier row decides.
int32_t winsockErrorOf(int errnoValue) {
    for (const ErrnoMapping& mapping : kErrnoMappings) {
        if (mapping.errnoValue == errnoValue) return mapping.winsockError;
    }
    // No row matched, errno 0 included.
    return 0;
}
