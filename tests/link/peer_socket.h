// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

#include "link/socket_handle.h"

// What a test's own end of a connection does beyond the link's socket functions: the server's
// side of a test, and a look at the process's open handles.

// Small pieces go out at once instead of being gathered.
void sendWithoutDelay(SocketHandle socket);
// A later close resets the connection instead of ending it in order.
void resetWhenClosed(SocketHandle socket);
// Ends the sending direction: the other end reads the end of the stream.
void endSending(SocketHandle socket);
// One byte of urgent (out-of-band) data; true when it went.
bool sendUrgentByte(SocketHandle socket, char byte);
// Bytes that arrived on the socket but are not read yet, or -1.
int unreadByteCount(SocketHandle socket);
// Receives exactly `size` bytes within `milliseconds`; false on the end, an error or the time.
bool receiveExactly(SocketHandle socket, char* into, std::size_t size, int32_t milliseconds);
// The handles (descriptors) the process holds open now, or -1 where that cannot be read.
int openHandleCount();
