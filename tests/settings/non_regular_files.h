// SPDX-License-Identifier: MIT
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

// The things that can stand under a file's name without being a regular file: each maker puts
// one in place of `path`.
struct NonRegularFile {
    const char* what;
    void (*make)(const std::filesystem::path& path);
};

// Windows has no named pipes or device links in a folder: a folder is what can stand there.
inline const std::vector<NonRegularFile>& nonRegularFiles() {
    static const std::vector<NonRegularFile> kinds = {
        {"a folder",
         [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
#if !defined(_WIN32)
        {"a named pipe", [](const std::filesystem::path& path) { mkfifo(path.c_str(), 0600); }},
        {"a link to /dev/zero",
         [](const std::filesystem::path& path) {
             std::filesystem::create_symlink("/dev/zero", path);
         }},
        {"a link to a named pipe",
         [](const std::filesystem::path& path) {
             const std::string pipe = path.string() + ".pipe";
             mkfifo(pipe.c_str(), 0600);
             std::filesystem::create_symlink(pipe, path);
         }},
#endif
    };
    return kinds;
}
