// SPDX-License-Identifier: MIT
#include <dirent.h>

#include "process_counts.h"

namespace {

// Every entry readdir returns is counted, "." and ".." among them, and the descriptor opendir
// holds too; a directory that cannot be opened gives 0.
int entriesIn(const char* directory) {
    int count = 0;
    if (DIR* listing = opendir(directory)) {
        while (readdir(listing) != nullptr) ++count;
        closedir(listing);
    }
    return count;
}

}  // namespace

ProcessCounts::ProcessCounts()
    : descriptors(entriesIn("/proc/self/fd")), threads(entriesIn("/proc/self/task")) {}
