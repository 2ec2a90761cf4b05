// SPDX-License-Identifier: MIT
#include <windows.h>

#include "settings/rename_without_replacing.h"

// Without MOVEFILE_REPLACE_EXISTING, Windows refuses a name that is taken by itself.
bool renameWithoutReplacing(const char* from, const char* to) {
    return MoveFileExA(from, to, 0) != 0;
}

bool renameReplacing(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
