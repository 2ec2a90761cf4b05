// SPDX-License-Identifier: MIT
#include "settings/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr mode_t kNewFilePermissions = 0666;  // less the user's umask, as fopen() gives

// Takes an open descriptor on as a stream when it is a regular file; closes it otherwise.
// The descriptor was opened without blocking, so that a named pipe could not hold the
// open; a regular file is then used the ordinary way.
std::FILE* streamIfRegular(int descriptor, const char* mode, bool empty) {
    if (descriptor < 0) return nullptr;
    struct stat status;
    bool usable = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    if (usable) {
        const int flags = fcntl(descriptor, F_GETFL);
        usable = flags >= 0 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
    }
    if (usable && empty) usable = ftruncate(descriptor, 0) == 0;
    std::FILE* stream = usable ? fdopen(descriptor, mode) : nullptr;
    if (stream == nullptr) close(descriptor);
    return stream;
}

}  // namespace

std::FILE* openRegularFileForReading(const char* name) {
    return streamIfRegular(open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC), "r", false);
}

std::FILE* openRegularFileForWriting(const char* name, const char* mode) {
    const bool append = std::strcmp(mode, "a") == 0;
    const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : 0);
    return streamIfRegular(open(name, flags, kNewFilePermissions), mode, !append);
}

bool finishWrittenFile(std::FILE* file) {
    bool written = std::fflush(file) == 0 && std::ferror(file) == 0;
    written = written && fsync(fileno(file)) == 0;
    return std::fclose(file) == 0 && written;
}
