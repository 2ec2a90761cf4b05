// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// POSIX builds only: the Windows Sockets error number that corresponds to an errno value,
// or 0 for one without a counterpart (which is then no connection-lost error).
int32_t winsockErrorOf(int errnoValue);
