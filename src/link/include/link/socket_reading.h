// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

#include "link/link_status.h"
#include "link/socket_handle.h"

// Waiting and receiving on a raw connected socket, with the link's status codes.

// Waits at most `seconds` (0 or less: only looks) until the socket has something to
// read, an end of stream included. 0 readable, 23 time-out, 11 the wait itself failed; an
// exceptional condition (urgent data, an error flagged on the socket) is no readability:
// 4 when the socket's pending error is a connection-lost error, 28 otherwise.
LinkStatus waitForReadable(SocketHandle socket, int32_t seconds);

// One receive of up to `capacity` (> 0) bytes; blocks when nothing is there yet. 0 with
// `received` set, 27 when the peer closed the connection, 4 or 28 on an error.
LinkStatus receiveSome(SocketHandle socket, void* into, std::size_t capacity,
                       std::size_t& received);
