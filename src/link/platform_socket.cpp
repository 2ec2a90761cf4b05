// SPDX-License-Identifier: MIT
// The parts of the socket layer that read the same under POSIX and Windows Sockets.
#include "link/platform_socket.h"

#include "link/system_sockets.h"

uint16_t localPortOf(SocketHandle socket) {
    sockaddr_in endpoint{};
    socklen_t length = sizeof endpoint;
    // 0 when the name can't be read; the port comes back in host order.
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&endpoint), &length) != 0) return 0;
    return ntohs(endpoint.sin_port);
}

uint32_t loopbackAddress() {
    // In network byte order, like the addresses the rest of the layer passes around.
    return htonl(INADDR_LOOPBACK);
}

bool parseIPv4(const char* text, uint32_t& address) {
    in_addr parsed{};
    // inet_pton takes only a strict dotted address and returns 1 on success; on failure `address`
    // is left as it was.
    if (inet_pton(AF_INET, text, &parsed) != 1) return false;
    address = parsed.s_addr;
    return true;
}

LinkStatus resolveIPv4(const char* name, uint32_t& address) {
    addrinfo hints{};
    // Asking for IPv4 only lets the first result's address be read as a sockaddr_in.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0) return kLinkNameNotResolved;
    LinkStatus status = kLinkBadAddress;
    // Only the first result is used; a list with no address gives the bad-address code.
    if (found != nullptr && found->ai_addr != nullptr) {
        address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
        status = kLinkOk;
    }
    freeaddrinfo(found);
    return status;
}

bool localComputerName(char* name, std::size_t size) {
    // true on success; the size is cast to int because the Windows signature wants one.
    return gethostname(name, static_cast<int>(size)) == 0;
}
