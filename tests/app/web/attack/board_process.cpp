// SPDX-License-Identifier: MIT
#include "board_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "raw_connection.h"

namespace {

// A port nothing listens on now.
std::uint16_t freePort() {
    // Binding with a zeroed port has the kernel choose an unused loopback port, which getsockname
    // writes back into place; the probe is closed before the number is returned.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in place{};
    place.sin_family = AF_INET;
    place.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof place;
    ::bind(probe, reinterpret_cast<sockaddr*>(&place), sizeof place);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&place), &length);
    ::close(probe);
    return ntohs(place.sin_port);
}

}  // namespace

// port_ is the wallboard's port; a second freePort() call gives -port a port nothing listens on.
// If start fails, listening_ stays false and the constructor returns at once.
BoardProcess::BoardProcess(std::vector<std::string> more) : port_(freePort()) {
    std::vector<std::string> arguments = {"-host127.0.0.1", "-port" + std::to_string(freePort()),
                                          "-web" + std::to_string(port_)};
    arguments.insert(arguments.end(), more.begin(), more.end());
    if (!process_.start(BREVIX_PATH, arguments, ChildProcess::ErrorOutput::ToFile,
                        workDir_.path() / "stderr.txt"))
        return;
    // Tries a connection every 50 ms until one succeeds, waitForExit reports the child gone, or 30
    // s pass; in the last two cases listening_ stays false.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!listening_ && !process_.waitForExit(std::chrono::milliseconds(0)) &&
           std::chrono::steady_clock::now() < end) {
        listening_ = RawConnection("127.0.0.1", port_).connected();
        if (!listening_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Reads /proc/<pid>/status word by word and returns the number after the "VmRSS:" label, which is
// in kB; returns 0 when the file cannot be read or has no such label.
long BoardProcess::residentKb() const {
    std::ifstream status("/proc/" + std::to_string(process_.id()) + "/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

// Whatever the child wrote to standard error, from the file that start() was given.
std::string BoardProcess::errorOutput() const {
    return workDir_.read("stderr.txt");
}
