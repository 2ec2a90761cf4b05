// SPDX-License-Identifier: MIT
// The simulator as a child process on Windows.
#include <windows.h>

#include "simulator_process.h"

namespace {

constexpr DWORD kListeningWaitMs = 10000;
constexpr DWORD kPollMs = 10;

HANDLE asHandle(std::intptr_t value) {
    return reinterpret_cast<HANDLE>(value);
}

// One word of a command line as the C runtime splits it: quoted, with inner quotes escaped
// (the words here hold no backslashes before a quote).
std::string quoted(const std::string& word) {
    std::string text = "\"";
    for (char c : word) {
        if (c == '"') text += '\\';
        text += c;
    }
    return text + '"';
}

// A job that ends its processes when its last handle closes: a test process that dies
// without its destructors takes the child with it.
HANDLE killOnCloseJob() {
    HANDLE job = CreateJobObjectA(nullptr, nullptr);
    if (job == nullptr) return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return job;
}

}  // namespace

bool SimulatorProcess::launch(std::vector<std::string>& words) {
    std::string commandLine;
    for (const std::string& word : words) commandLine += quoted(word) + ' ';

    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return false;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    output_ = reinterpret_cast<std::intptr_t>(readEnd);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    const BOOL made = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                     CREATE_SUSPENDED, nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);
    if (!made) return false;
    child_ = reinterpret_cast<std::intptr_t>(process.hProcess);
    static HANDLE job = killOnCloseJob();  // lives as long as the test process
    if (job != nullptr) AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    return true;
}

// An anonymous pipe has no read with a time-out: it is looked into until a byte is there.
std::string SimulatorProcess::readListeningLine() {
    std::string line;
    for (DWORD waited = 0; waited < kListeningWaitMs;) {
        DWORD available = 0;
        if (!PeekNamedPipe(asHandle(output_), nullptr, 0, nullptr, &available, nullptr)) break;
        if (available == 0) {
            Sleep(kPollMs);
            waited += kPollMs;
            continue;
        }
        char c = 0;
        DWORD got = 0;
        if (!ReadFile(asHandle(output_), &c, 1, &got, nullptr) || got != 1 || c == '\n') break;
        if (c != '\r') line += c;
    }
    return line;
}

void SimulatorProcess::kill() {
    if (child_ != -1) {
        TerminateProcess(asHandle(child_), 1);
        WaitForSingleObject(asHandle(child_), INFINITE);
        CloseHandle(asHandle(child_));
        child_ = -1;
    }
    if (output_ != -1) {
        CloseHandle(asHandle(output_));
        output_ = -1;
    }
}
