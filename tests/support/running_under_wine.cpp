// SPDX-License-Identifier: MIT
#include "support/running_under_wine.h"

#ifdef _WIN32
#include <windows.h>
#endif

bool runningUnderWine() {
#ifdef _WIN32
    // Wine's ntdll exports its version; Windows' own has no such function.
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}
