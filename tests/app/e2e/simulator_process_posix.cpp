// SPDX-License-Identifier: MIT
// The simulator as a child process on POSIX systems.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "simulator_process.h"

namespace {

constexpr int kListeningWaitMs = 10000;

}  // namespace

bool SimulatorProcess::launch(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid == 0) {
        // A test process that dies without its destructors (a sanitizer's halt, a crash)
        // takes the child with it. Only calls that are safe after fork until the exec.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    output_ = pipeEnds[0];
    child_ = pid;
    return pid > 0;
}

std::string SimulatorProcess::readListeningLine() {
    std::string line;
    char c = 0;
    const int output = static_cast<int>(output_);
    pollfd entry{output, POLLIN, 0};
    while (::poll(&entry, 1, kListeningWaitMs) > 0 && ::read(output, &c, 1) == 1 && c != '\n') {
        line += c;
    }
    return line;
}

void SimulatorProcess::kill() {
    if (child_ > 0) {
        ::kill(static_cast<pid_t>(child_), SIGKILL);
        ::waitpid(static_cast<pid_t>(child_), nullptr, 0);
        child_ = -1;
    }
    if (output_ >= 0) {
        ::close(static_cast<int>(output_));
        output_ = -1;
    }
}
