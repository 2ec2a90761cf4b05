// SPDX-License-Identifier: MIT
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include "link/peer_socket.h"

void sendWithoutDelay(SocketHandle socket) {
    int on = 1;
    // TCP_NODELAY turns off the gathering of small writes (Nagle), so a short frame reaches the
    // reader without waiting on earlier ones.
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void resetWhenClosed(SocketHandle socket) {
    // Linger on with a zero time makes close() send a reset and drop unsent data.
    linger abort{1, 0};
    setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

void endSending(SocketHandle socket) {
    shutdown(socket, SHUT_WR);
}

bool sendUrgentByte(SocketHandle socket, char byte) {
    // MSG_NOSIGNAL keeps a send on a broken connection from raising SIGPIPE and ending the test
    // process.
    return send(socket, &byte, 1, MSG_OOB | MSG_NOSIGNAL) == 1;
}

int unreadByteCount(SocketHandle socket) {
    int unread = -1;
    return ioctl(socket, FIONREAD, &unread) == 0 ? unread : -1;
}

int openHandleCount() {
    int count = 0;
    DIR* listing = opendir("/proc/self/fd");
    // The listing also counts ".", ".." and the descriptor opendir holds, so the result is a fixed
    // amount above the open handles; only differences between two counts are exact.
    if (listing == nullptr) return -1;
    while (readdir(listing) != nullptr) ++count;
    closedir(listing);
    return count;
}
