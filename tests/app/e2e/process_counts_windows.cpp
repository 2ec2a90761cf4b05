// SPDX-License-Identifier: MIT
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include "process_counts.h"

namespace {

int handleCount() {
    DWORD count = 0;
    // When the call fails, count stays 0.
    GetProcessHandleCount(GetCurrentProcess(), &count);
    return static_cast<int>(count);
}

int threadCount() {
    // The snapshot lists the threads of every process, so only those owned by this process are
    // counted.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    // A failed snapshot gives -1, which keeps it apart from a real count.
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    const DWORD self = GetCurrentProcessId();
    int count = 0;
    THREADENTRY32 entry{};
    // The size has to be set before Thread32First, or the walk fails.
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == self) ++count;
    CloseHandle(snapshot);
    return count;
}

}  // namespace

ProcessCounts::ProcessCounts() : descriptors(handleCount()), threads(threadCount()) {}
