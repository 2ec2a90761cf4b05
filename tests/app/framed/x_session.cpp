// SPDX-License-Identifier: MIT
#include "x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// An upper bound only: on a machine busy with other builds and tests, starting takes seconds.
constexpr int kStartWaitMs = 30000;

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// The test process's environment with DISPLAY set to `display` (as it is, for none).
std::vector<std::string> environmentWithDisplay(const std::string& display) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (display.empty() || std::strncmp(*variable, "DISPLAY=", 8) != 0)
            variables.emplace_back(*variable);
    }
    if (!display.empty()) variables.push_back("DISPLAY=" + display);
    return variables;
}

std::vector<char*> pointersTo(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts `argv` as a child that dies with the test process; `keepOpen` stays open in it.
// Everything the child needs is made before the fork: between the fork and the program's
// start the child only calls what is safe there (no allocation, whose lock another thread of
// the test process may have held at the fork).
pid_t startChild(std::vector<std::string> words, const std::string& display, int keepOpen = -1) {
    std::vector<std::string> variables = environmentWithDisplay(display);
    const std::vector<char*> argv = pointersTo(words);
    const std::vector<char*> envp = pointersTo(variables);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        if (keepOpen >= 0) ::fcntl(keepOpen, F_SETFD, 0);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

void stopChild(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

std::string commandOutput(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
        ::pclose(pipe);
    }
    return output;
}

// The value after `label` in xwininfo's output, as text.
std::string field(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return {};
    std::istringstream rest(text.substr(at + label.size()));
    std::string value;
    rest >> value;
    return value;
}

}  // namespace

XSession::~XSession() {
    stop();
}

std::string XSession::missingPrograms() {
    std::string missing;
    for (const char* program : {"Xvfb", "openbox", "xwininfo", "xprop"}) {
        if (!onPath(program)) missing += std::string(missing.empty() ? "" : ", ") + program;
    }
    return missing.empty() ? "" : "not installed: " + missing;
}

// A second try with a fresh server: now and then openbox ends at once on a display a test
// run's other servers come and go beside (seen on :0, in about one full test run of four).
bool XSession::start(const std::string& screenSize) {
    std::string failures;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (startOnce(screenSize)) return true;
        failures += (failures.empty() ? "" : "; then ") + failure_;
    }
    failure_ = failures;
    return false;
}

bool XSession::startOnce(const std::string& screenSize) {
    if (!startServer(screenSize)) {
        failure_ = "Xvfb named no display within 30 s";
    } else if (!startWindowManager()) {
        const bool running = ::waitpid(windowManager_, nullptr, WNOHANG) == 0;
        failure_ = "openbox was not ready on " + display_ + " within 30 s (" +
                   (running ? "still running" : "it had ended") + ")";
    } else {
        return true;
    }
    stop();
    return false;
}

// Xvfb writes the display number it chose to the descriptor it is given, once it listens.
bool XSession::startServer(const std::string& screenSize) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    server_ = startChild({"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0",
                          screenSize + "x24", "-nolisten", "tcp"},
                         "", ends[1]);
    ::close(ends[1]);
    std::string number;
    char c = 0;
    pollfd entry{ends[0], POLLIN, 0};
    while (::poll(&entry, 1, kStartWaitMs) > 0 && ::read(ends[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    ::close(ends[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    return true;
}

// A loop of its own rather than QTest::qWaitFor: no application, and so no event loop, exists
// yet, and asking every 10 ms instead of every 50 left openbox never ready on a busy machine.
bool XSession::startWindowManager() {
    windowManager_ = startChild({"openbox", "--sm-disable"}, display_);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartWaitMs);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (windowManagerRuns()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool XSession::windowManagerRuns() const {
    return commandOutput("xprop -display " + display_ + " -root _NET_SUPPORTING_WM_CHECK 2>&1")
               .find("window id") != std::string::npos;
}

void XSession::stop() {
    stopChild(windowManager_);
    stopChild(server_);
}

OuterSize outerSizeOnServer(const std::string& display, unsigned long window) {
    const std::string tool = "xwininfo -display " + display;
    const std::string root = field(commandOutput(tool + " -root"), "Window id:");
    std::string current = std::to_string(window);
    for (int depth = 0; depth < 8; ++depth) {
        const std::string parent =
            field(commandOutput(tool + " -children -id " + current), "Parent window id:");
        if (parent.empty() || parent == root) break;
        current = parent;
    }
    const std::string info = commandOutput(tool + " -id " + current);
    return {std::atoi(field(info, "Width:").c_str()), std::atoi(field(info, "Height:").c_str()),
            current != std::to_string(window)};
}
