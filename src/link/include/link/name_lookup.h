// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "link/link_status.h"

// How long a host name may take to resolve before it counts as not found.
inline constexpr int32_t kResolveTimeoutMilliseconds = 10000;

// Resolves a name to an IPv4 address in network byte order: 0, 7 (no such name), 14.
using NameLookup = LinkStatus (*)(const char* name, uint32_t& address);

// Runs `lookup` on a thread of its own and waits for it at most `timeoutMilliseconds`. The
// system's resolver cannot be stopped, so a look-up that takes longer is left to finish on
// its own and this returns 7, as for a name that does not exist. Without a thread to spare
// the look-up runs here, unbounded.
LinkStatus lookUpWithin(NameLookup lookup, const char* name, uint32_t& address,
                        int32_t timeoutMilliseconds);
