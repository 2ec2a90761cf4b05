// SPDX-License-Identifier: MIT
#pragma once

// The system's socket headers, for the files of the socket layer alone.
#ifdef _WIN32
#include <winsock2.h>

// These build on winsock2.h.
#include <mstcpip.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cstdint>

inline sockaddr_in ipv4Endpoint(uint32_t address, uint16_t port) {
    sockaddr_in endpoint{};
    endpoint.sin_family = AF_INET;
    endpoint.sin_port = htons(port);
    endpoint.sin_addr.s_addr = address;
    return endpoint;
}
