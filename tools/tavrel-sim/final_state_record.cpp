// SPDX-License-Identifier: MIT
#include "tavrel-sim/final_state_record.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "tavrel-sim/agent_body.h"

namespace {

constexpr int kReplaceAttempts = 50;
constexpr auto kReplacePause = std::chrono::milliseconds(20);

// std::filesystem::rename replaces a file that is there on Windows too, where the C
// library's rename refuses to. Windows does not replace a file while someone reads it (a
// test, the user's editor, a virus scanner); they let go soon, so it is tried for a second.
void replaceFile(const std::string& from, const std::string& to, std::error_code& failure) {
    for (int attempt = 1;; ++attempt) {
        std::filesystem::rename(from, to, failure);
        if (failure != std::errc::permission_denied || attempt == kReplaceAttempts) return;
        std::this_thread::sleep_for(kReplacePause);
    }
}

}  // namespace

void FinalStateRecord::note(const char* body) {
    char id[kAgentIdCapacity + 1];
    if (!readAgentMessageId(body, id)) return;
    for (Entry& entry : entries_) {
        if (entry.id == id) {
            entry.body = body;
            return;
        }
    }
    entries_.push_back({id, body});
}

const char* FinalStateRecord::lastBodyOf(const char* id) const {
    for (const Entry& entry : entries_) {
        if (entry.id == id) return entry.body.c_str();
    }
    return nullptr;
}

bool FinalStateRecord::writeTo(const std::string& path, std::string& error) const {
    // Written aside and renamed, so a reader never finds half a file.
    std::string partPath = path + ".part";
    std::FILE* file = std::fopen(partPath.c_str(), "w");
    if (file == nullptr) {
        error = "cannot write " + partPath + ": " + std::strerror(errno);
        return false;
    }
    bool written = true;
    for (const Entry& entry : entries_) {
        written = written && std::fprintf(file, "%s\n", entry.body.c_str()) >= 0;
    }
    written = std::fclose(file) == 0 && written;
    std::error_code failure;
    if (written) {
        replaceFile(partPath, path, failure);
    } else {
        failure.assign(errno != 0 ? errno : EIO, std::generic_category());
    }
    if (!failure) return true;
    error = "cannot write " + path + ": " + failure.message();
    std::remove(partPath.c_str());
    return false;
}
