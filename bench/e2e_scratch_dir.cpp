// SPDX-License-Identifier: MIT
#include "e2e_scratch_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

ScratchDir::ScratchDir() {
    char pattern[] = "/tmp/brevix-bench-XXXXXX";
    // mkdtemp writes the made name over the X's in place; on failure path_ stays empty.
    if (mkdtemp(pattern) != nullptr) path_ = pattern;
}

ScratchDir::~ScratchDir() {
    if (path_.empty()) return;
    std::error_code ignored;
    // Failures to remove are dropped into the error code instead of throwing from a destructor.
    std::filesystem::remove_all(path_, ignored);
}
