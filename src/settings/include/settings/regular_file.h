// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>

// The program's files are plain files in the working directory. Whatever else stands under
// one of their names (a folder, a named pipe, a device, a link to one of those) counts as a
// file that cannot be opened: reading it could block for ever (a pipe without a writer) or
// never end (a link to /dev/zero), and writing to it would report a save that kept nothing.
// A link to a regular file is followed as usual. Opening never blocks.

// Opens an existing regular file for reading ("r"); nullptr otherwise.
std::FILE* openRegularFileForReading(const char* name);

// Opens a regular file for writing, creating it when the name is free: "w" empties it, "a"
// appends to it. nullptr when anything else stands under the name, or on any error.
std::FILE* openRegularFileForWriting(const char* name, const char* mode);

// Ends the writing of a stream from openRegularFileForWriting: everything flushed to the file
// and forced to the disk, then closed. true only when every write, the flush, the sync and
// the close succeeded, so that a full disk never passes for a saved file. The stream is
// closed either way.
bool finishWrittenFile(std::FILE* file);
