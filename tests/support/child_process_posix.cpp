// SPDX-License-Identifier: MIT
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "support/child_process.h"

// pid -1 means no child is running, and output -1 means no pipe is open.
struct ChildProcess::Native {
    pid_t pid = -1;
    int output = -1;  // the read end of the child's standard output
};

namespace {

// The pause between the non-blocking waitpid checks in waitForExit.
constexpr auto kReapPause = std::chrono::milliseconds(10);

// A child ended by signal 9 gives 128 + 9 = 137.
int exitCodeOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The descriptor is reset to -1, so a second call does nothing.
void closeIfOpen(int& descriptor) {
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
}

// Every descriptor opened here is close-on-exec. Only the dup2 copies in the child survive exec,
// and the parent closes its own copies after fork. Inherited duplicates the test's standard error,
// so that later close leaves the test's own open.
int openForError(ChildProcess::ErrorOutput error, const std::filesystem::path& errorFile) {
    switch (error) {
        case ChildProcess::ErrorOutput::Inherited:
            return ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        case ChildProcess::ErrorOutput::Discarded:
            return ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        case ChildProcess::ErrorOutput::ToFile:
            return ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    // Any other value yields -1, which makes start fail.
    return -1;
}

// In the child between fork and exec: only calls that are safe there. A failed exec
// reports its errno on `status`, whose end closes at a successful exec.
[[noreturn]] void becomeProgram(char** argv, pid_t parent, int input, int output, int error,
                                int status) {
    // A test process that dies without its destructors (a sanitizer's halt, a crash) takes
    // the child with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent has already died before the death signal was set, getppid differs, and the
    // child exits through the status pipe instead of running the program.
    if (::getppid() == parent && ::dup2(input, STDIN_FILENO) >= 0 &&
        ::dup2(output, STDOUT_FILENO) >= 0 && ::dup2(error, STDERR_FILENO) >= 0) {
        ::execv(argv[0], argv);
    }
    int failure = errno;
    // Any bytes on the status pipe make execSucceeded false, whatever errno holds.
    [[maybe_unused]] ssize_t ignored = ::write(status, &failure, sizeof failure);
    ::_exit(127);
}

// true when the child's exec went through: the status pipe closed with no errno on it.
bool execSucceeded(int status) {
    // The read blocks until the child writes its errno or the pipe reaches end of file. That needs
    // the parent's write end closed first, as start does before this call.
    int failure = 0;
    ssize_t got;
    do {
        got = ::read(status, &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    return got == 0;
}

}  // namespace

ChildProcess::ChildProcess() : native_(std::make_unique<Native>()) {}

ChildProcess::~ChildProcess() {
    kill();
}

bool ChildProcess::start(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments, ErrorOutput error,
                         const std::filesystem::path& errorFile) {
    // Any previous child is killed and reaped before a new one starts.
    kill();
    std::vector<std::string> words = {program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into words, which stays alive until the exec in the child.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int outputPipe[2] = {-1, -1};
    int statusPipe[2] = {-1, -1};
    int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    int errorTarget = openForError(error, errorFile);
    // The checks stop at the first failure; descriptors never opened stay -1, and closeIfOpen
    // skips them.
    bool ready = input >= 0 && errorTarget >= 0 && ::pipe2(outputPipe, O_CLOEXEC) == 0 &&
                 ::pipe2(statusPipe, O_CLOEXEC) == 0;
    // The parent's id is taken before fork, so the child can tell whether its parent is still the
    // test.
    pid_t parent = ::getpid();
    pid_t pid = ready ? ::fork() : -1;
    if (pid == 0) {
        becomeProgram(argv.data(), parent, input, outputPipe[1], errorTarget, statusPipe[1]);
    }
    // Once the parent's write ends are closed, the output pipe reaches end of file when the child
    // ends, and the status pipe when the exec succeeds.
    for (int* end : {&input, &errorTarget, &outputPipe[1], &statusPipe[1]}) closeIfOpen(*end);
    bool started = pid > 0 && execSucceeded(statusPipe[0]);
    closeIfOpen(statusPipe[0]);
    native_->pid = pid;
    native_->output = outputPipe[0];
    pending_.clear();
    outputEnded_ = false;
    exitCode_.reset();
    // A forked child whose exec failed is reaped here and the output pipe is closed; after a
    // failed fork, pid is -1 and only the pipe is closed.
    if (!started) kill();
    return started;
}

int64_t ChildProcess::readOutput(char* into, std::size_t capacity, int64_t milliseconds) {
    if (native_->output < 0) return kOutputEnded;
    pollfd entry{native_->output, POLLIN, 0};
    // A poll that times out or fails yields kNothingYet. A child that closed its output makes poll
    // return, and the read then gives 0, which equals kOutputEnded.
    if (::poll(&entry, 1, static_cast<int>(milliseconds)) <= 0) return kNothingYet;
    ssize_t got = ::read(native_->output, into, capacity);
    // Any read error other than EINTR or EAGAIN is treated as the end of output.
    if (got < 0) return errno == EINTR || errno == EAGAIN ? kNothingYet : kOutputEnded;
    return got;
}

bool ChildProcess::requestStop() {
    return running() && ::kill(native_->pid, SIGTERM) == 0;
}

// Once reaped, the child is no longer running, so later calls skip the loop and return the stored
// code. A wait of 0 checks once.
std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (running()) {
        int status = 0;
        if (::waitpid(native_->pid, &status, WNOHANG) == native_->pid) {
            native_->pid = -1;
            exitCode_ = exitCodeOf(status);
        } else if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        } else {
            std::this_thread::sleep_for(kReapPause);
        }
    }
    return exitCode_;
}

// waitpid blocks until the child is reaped. A child that had already ended unreaped keeps its own
// status. The pipe is closed even when no child runs.
void ChildProcess::kill() {
    if (running()) {
        ::kill(native_->pid, SIGKILL);
        int status = 0;
        ::waitpid(native_->pid, &status, 0);
        exitCode_ = exitCodeOf(status);
        native_->pid = -1;
    }
    closeIfOpen(native_->output);
}

// pid is -1 both before any start and after the child is reaped.
bool ChildProcess::running() const {
    return native_->pid > 0;
}

std::uint32_t ChildProcess::id() const {
    return native_->pid > 0 ? static_cast<std::uint32_t>(native_->pid) : 0;
}
