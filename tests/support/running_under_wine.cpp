// SPDX-License-Identifier: MIT
#include "support/running_under_wine.h"

#ifdef _WIN32
#include <windows.h>
#endif

bool runningUnderWine() {
#ifdef _WIN32
    // Wine's ntdll has a function that Windows' lacks.
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}
