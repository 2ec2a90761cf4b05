// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// A socket as the system names it: a descriptor on POSIX, a SOCKET (an unsigned handle) under
// Windows Sockets. Only the platform's socket file looks inside.
#ifdef _WIN32
using SocketHandle = std::uintptr_t;
inline constexpr SocketHandle kNoSocketHandle = ~SocketHandle{0};  // INVALID_SOCKET
#else
using SocketHandle = int;
inline constexpr SocketHandle kNoSocketHandle = -1;
#endif
