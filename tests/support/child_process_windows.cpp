// SPDX-License-Identifier: MIT
#include <windows.h>

#include <algorithm>

#include "support/child_process.h"
#include "support/running_under_wine.h"

namespace {

// How a stop request reaches a child (see stopRouteForNextChild).
enum class StopRoute { Break, SharedConsoleCtrlC, OwnConsoleCtrlC };

}  // namespace

struct ChildProcess::Native {
    HANDLE process = nullptr;
    HANDLE output = nullptr;  // the read end of the child's standard output
    // Holds the child; its last handle's close, also at the test process's death, kills it.
    HANDLE job = nullptr;
    DWORD id = 0;
    StopRoute stopRoute = StopRoute::Break;
};

namespace {

constexpr DWORD kPollPauseMs = 5;
constexpr DWORD kKillWaitMs = 10000;

void closeIfOpen(HANDLE& handle) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    handle = nullptr;
}

std::wstring wide(const std::string& text) {
    std::wstring result(text.size(), L'\0');
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                     result.data(), static_cast<int>(result.size()));
    result.resize(static_cast<std::size_t>(std::max(length, 0)));
    return result;
}

// An argument as the C runtime's command line parser reads it back: quoted when it holds
// blanks or quotes, with the backslashes before a quote doubled.
void appendArgument(std::wstring& line, const std::wstring& argument) {
    if (!line.empty()) line += L' ';
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        line += c;
        backslashes = 0;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

// A path handed over as a Unix path (a cross build's path run under Wine) as the Windows
// path of the same file; any other path as it is.
std::wstring systemPath(const std::filesystem::path& path) {
    std::wstring text = path.wstring();
    if (text.empty() || text[0] != L'/' || !runningUnderWine()) return text;
    using ToDosName = WCHAR* (*)(const char*);
    auto toDosName = reinterpret_cast<ToDosName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    WCHAR* dosName = toDosName != nullptr ? toDosName(path.string().c_str()) : nullptr;
    if (dosName == nullptr) return text;
    std::wstring result = dosName;
    HeapFree(GetProcessHeap(), 0, dosName);
    return result;
}

SECURITY_ATTRIBUTES inheritable() {
    return SECURITY_ATTRIBUTES{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
}

HANDLE openNul(DWORD access) {
    SECURITY_ATTRIBUTES attributes = inheritable();
    return CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes,
                       OPEN_EXISTING, 0, nullptr);
}

HANDLE openForError(ChildProcess::ErrorOutput error, const std::filesystem::path& errorFile) {
    SECURITY_ATTRIBUTES attributes = inheritable();
    HANDLE copy = nullptr;
    switch (error) {
        case ChildProcess::ErrorOutput::Inherited:
            // An inheritable copy: the test's own standard error need not be one.
            DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_ERROR_HANDLE),
                            GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS);
            return copy;
        case ChildProcess::ErrorOutput::Discarded:
            return openNul(GENERIC_WRITE);
        case ChildProcess::ErrorOutput::ToFile:
            return CreateFileW(systemPath(errorFile).c_str(), GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    return nullptr;
}

// A job that kills what it holds once its last handle closes.
HANDLE jobKillingOnClose() {
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job != nullptr &&
        !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        closeIfOpen(job);
    }
    return job;
}

// How a stop request reaches a child. On Windows Ctrl+Break to a process group of the child's
// own, on the console it shares with this process. Wine sends only Ctrl+C between processes,
// and a process group of its own ignores Ctrl+C: there the child stays in this process's
// group and gets the Ctrl+C that this process sends to its group. A test process without a
// console has none to share: its child gets a hidden console of its own, reached through it.
StopRoute stopRouteForNextChild() {
    DWORD processes[1];
    if (GetConsoleProcessList(processes, 1) == 0) return StopRoute::OwnConsoleCtrlC;
    return runningUnderWine() ? StopRoute::SharedConsoleCtrlC : StopRoute::Break;
}

DWORD creationFlagsFor(StopRoute route) {
    switch (route) {
        case StopRoute::Break:
            return CREATE_NEW_PROCESS_GROUP;
        case StopRoute::SharedConsoleCtrlC:
            return 0;
        case StopRoute::OwnConsoleCtrlC:
            return CREATE_NO_WINDOW;
    }
    return 0;
}

// Keeps this process alive through the Ctrl+C it sends to its group or to a child's console:
// the event reaches it as well, at a moment of the system's choosing. A handler rather than
// ignoring Ctrl+C altogether, which the children started later would inherit.
BOOL WINAPI outliveOwnCtrlC(DWORD event) {
    return event == CTRL_C_EVENT;
}

// A Ctrl+C to this process's group on its console, which this process outlives.
bool interruptOwnGroup() {
    static const bool outlived = SetConsoleCtrlHandler(outliveOwnCtrlC, TRUE);
    return outlived && GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
}

// Joins the console of `processId` for the moment of a Ctrl+C to every process on it. This
// process has no console of its own to lose then (see stopRouteForNextChild). Joining a
// console makes its handles the standard ones; this process's own come back after.
bool interruptConsoleOf(DWORD processId) {
    const DWORD streams[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    HANDLE own[3];
    for (int i = 0; i < 3; ++i) own[i] = GetStdHandle(streams[i]);
    FreeConsole();
    bool sent = AttachConsole(processId) && interruptOwnGroup();
    FreeConsole();
    for (int i = 0; i < 3; ++i) SetStdHandle(streams[i], own[i]);
    return sent;
}

}  // namespace

ChildProcess::ChildProcess() : native_(std::make_unique<Native>()) {}

ChildProcess::~ChildProcess() {
    kill();
    closeIfOpen(native_->job);
}

bool ChildProcess::start(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments, ErrorOutput error,
                         const std::filesystem::path& errorFile) {
    kill();
    std::wstring application = systemPath(program);
    std::wstring commandLine;
    appendArgument(commandLine, application);
    for (const std::string& argument : arguments) appendArgument(commandLine, wide(argument));

    SECURITY_ATTRIBUTES attributes = inheritable();
    HANDLE outputWrite = nullptr;
    HANDLE input = openNul(GENERIC_READ);
    HANDLE errorTarget = openForError(error, errorFile);
    bool ready = input != INVALID_HANDLE_VALUE && errorTarget != nullptr &&
                 errorTarget != INVALID_HANDLE_VALUE &&
                 CreatePipe(&native_->output, &outputWrite, &attributes, 0) &&
                 SetHandleInformation(native_->output, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = outputWrite;
    startup.hStdError = errorTarget;
    PROCESS_INFORMATION info{};
    // Suspended until it is in the job.
    native_->stopRoute = stopRouteForNextChild();
    DWORD flags = CREATE_SUSPENDED | creationFlagsFor(native_->stopRoute);
    bool started = ready && CreateProcessW(application.c_str(), commandLine.data(), nullptr,
                                           nullptr, TRUE, flags, nullptr, nullptr, &startup, &info);
    for (HANDLE* handle : {&input, &errorTarget, &outputWrite}) closeIfOpen(*handle);
    pending_.clear();
    outputEnded_ = false;
    exitCode_.reset();
    if (!started) {
        closeIfOpen(native_->output);
        return false;
    }
    if (native_->job == nullptr) native_->job = jobKillingOnClose();
    if (native_->job != nullptr) AssignProcessToJobObject(native_->job, info.hProcess);
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
    native_->process = info.hProcess;
    native_->id = info.dwProcessId;
    return true;
}

int64_t ChildProcess::readOutput(char* into, std::size_t capacity, int64_t milliseconds) {
    // An anonymous pipe has no waiting read with a time-out: look at it until a byte comes.
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    for (;;) {
        DWORD available = 0;
        if (native_->output == nullptr ||
            !PeekNamedPipe(native_->output, nullptr, 0, nullptr, &available, nullptr)) {
            return kOutputEnded;  // the child's end of the pipe is closed and it is empty
        }
        if (available > 0) {
            DWORD got = 0;
            DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(available, capacity));
            return ReadFile(native_->output, into, wanted, &got, nullptr) ? got : kOutputEnded;
        }
        if (GetTickCount64() >= deadline) return kNothingYet;
        Sleep(kPollPauseMs);
    }
}

bool ChildProcess::requestStop() {
    if (!running()) return false;
    switch (native_->stopRoute) {
        case StopRoute::Break:
            return GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, native_->id);
        case StopRoute::SharedConsoleCtrlC:
            return interruptOwnGroup();
        case StopRoute::OwnConsoleCtrlC:
            return interruptConsoleOf(native_->id);
    }
    return false;
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds wait) {
    if (!running()) return exitCode_;
    if (WaitForSingleObject(native_->process, static_cast<DWORD>(wait.count())) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(native_->process, &code);
    exitCode_ = static_cast<int>(code);
    closeIfOpen(native_->process);
    native_->id = 0;
    return exitCode_;
}

void ChildProcess::kill() {
    if (running()) {
        TerminateProcess(native_->process, 1);
        waitForExit(std::chrono::milliseconds(kKillWaitMs));
    }
    closeIfOpen(native_->output);
}

bool ChildProcess::running() const {
    return native_->process != nullptr;
}

std::uint32_t ChildProcess::id() const {
    return native_->id;
}
