// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstring>

#include "settings/regular_file.h"

namespace {

// Takes an open descriptor on as a stream when it is a regular file; closes it otherwise.
// Windows opens a folder or a device (CON, NUL, COM1) without waiting, so the check after
// opening is all it takes. The stream is a text stream: lines end in CR LF on disk.
std::FILE* streamIfRegular(int descriptor, const char* mode, bool empty) {
    if (descriptor < 0) return nullptr;
    struct _stat64 status;
    bool usable = _fstat64(descriptor, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
    if (usable && empty) usable = _chsize_s(descriptor, 0) == 0;
    std::FILE* stream = usable ? _fdopen(descriptor, mode) : nullptr;
    if (stream == nullptr) _close(descriptor);
    return stream;
}

}  // namespace

std::FILE* openRegularFileForReading(const char* name) {
    return streamIfRegular(_open(name, _O_RDONLY | _O_TEXT | _O_NOINHERIT), "r", false);
}

std::FILE* openRegularFileForWriting(const char* name, const char* mode) {
    const bool append = std::strcmp(mode, "a") == 0;
    const int flags = _O_WRONLY | _O_CREAT | _O_TEXT | _O_NOINHERIT | (append ? _O_APPEND : 0);
    return streamIfRegular(_open(name, flags, _S_IREAD | _S_IWRITE), mode, !append);
}

bool finishWrittenFile(std::FILE* file) {
    bool written = std::fflush(file) == 0 && std::ferror(file) == 0;
    written = written && _commit(_fileno(file)) == 0;
    return std::fclose(file) == 0 && written;
}
