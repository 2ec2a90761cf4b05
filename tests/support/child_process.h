// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A program that a test runs as a child process, its standard output on a pipe that the test
// reads line by line. However the test ends, the destructor kills a child that still runs and
// reaps it; a test process that dies takes its children along (Linux: the parent-death
// signal, Windows: a job object). Start children from one thread at a time: on Windows a
// child inherits every inheritable handle open at its start, another child's pipe included.
// The build links child_process_posix.cpp or child_process_windows.cpp.
//
// Tests that link Qt use this too rather than QProcess: the Qt 6.4 of Debian 12 starts a
// QProcess child with vfork, whose child runs in the test's own memory, and ThreadSanitizer,
// which cannot follow that, then misses real races of the test process and reports races
// that are none (a plain fork here is one it follows).
class ChildProcess {
  public:
    // Where the child's standard error goes: to the test's own, nowhere, or a file.
    enum class ErrorOutput { Inherited, Discarded, ToFile };

    ChildProcess();
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` with `arguments`, its standard input empty. With ErrorOutput::ToFile
    // its standard error goes to `errorFile`, made afresh. false when it does not start.
    bool start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               ErrorOutput error = ErrorOutput::Inherited,
               const std::filesystem::path& errorFile = {});

    // The next line of standard output without its line end (LF or CR LF); a last line with
    // no end once the output ends. std::nullopt when no line is complete within `wait`, or
    // the output has ended.
    std::optional<std::string> readLine(std::chrono::milliseconds wait);

    // Asks the child to stop as a user would: SIGTERM on POSIX; on Windows Ctrl+Break to the
    // child's process group, or Ctrl+C through the console of its own that it gets under Wine
    // or from a test process without a console. false when the request cannot be delivered.
    bool requestStop();
    // Waits up to `wait` for the child's end: its exit code (on POSIX 128 + the signal's
    // number for a child that a signal ended, as a shell reports it), or std::nullopt while
    // it still runs. Asked again after the end, it gives the same code.
    std::optional<int> waitForExit(std::chrono::milliseconds wait);
    // Ends a child that still runs at once (SIGKILL, TerminateProcess) and reaps it.
    void kill();

    // true from a start until waitForExit or kill has seen the child's end.
    bool running() const;
    // The child's process id while it runs, else 0.
    std::uint32_t id() const;

  private:
    // The system's handles of the child and of the output pipe, in the system's file.
    struct Native;

    static constexpr int64_t kOutputEnded = 0;
    static constexpr int64_t kNothingYet = -1;
    // Reads what the output pipe holds, waiting up to `milliseconds` for the first byte:
    // the count of bytes, kOutputEnded, or kNothingYet.
    int64_t readOutput(char* into, std::size_t capacity, int64_t milliseconds);
    std::optional<std::string> takeLine();

    std::unique_ptr<Native> native_;
    std::string pending_;  // output read but not yet given out as a line
    bool outputEnded_ = false;
    std::optional<int> exitCode_;
};
