// SPDX-License-Identifier: MIT
#include <winsock2.h>  // windows.h with it

#include "link/peer_socket.h"

void sendWithoutDelay(SocketHandle socket) {
    BOOL on = TRUE;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

void resetWhenClosed(SocketHandle socket) {
    linger abort{1, 0};
    setsockopt(socket, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort), sizeof abort);
}

void endSending(SocketHandle socket) {
    shutdown(socket, SD_SEND);
}

bool sendUrgentByte(SocketHandle socket, char byte) {
    return send(socket, &byte, 1, MSG_OOB) == 1;
}

int unreadByteCount(SocketHandle socket) {
    u_long unread = 0;
    return ioctlsocket(socket, FIONREAD, &unread) == 0 ? static_cast<int>(unread) : -1;
}

int openHandleCount() {
    // A live process always holds some handles: none means the count is not kept (Wine).
    DWORD count = 0;
    if (!GetProcessHandleCount(GetCurrentProcess(), &count) || count == 0) return -1;
    return static_cast<int>(count);
}
