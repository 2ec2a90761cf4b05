// SPDX-License-Identifier: MIT
#include "tavrel-sim/sent_log.h"

#include <cerrno>
#include <chrono>
#include <cstring>

SentLog::~SentLog() {
    if (file_ != nullptr) std::fclose(file_);
}

bool SentLog::open(const std::string& path, std::string& error) {
    // Mode "w" truncates an existing file.
    file_ = std::fopen(path.c_str(), "w");
    if (file_ != nullptr) return true;
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
}

void SentLog::note(const char* body) {
    if (file_ == nullptr) return;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // Milliseconds since the system clock's epoch, held as long long to match %lld.
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    std::fprintf(file_, "%lld %s\n", ms, body);
    // Flushing after every line lets a test read the file while the simulator is still running.
    std::fflush(file_);
}
