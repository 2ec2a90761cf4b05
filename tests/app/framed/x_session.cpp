// SPDX-License-Identifier: MIT
#include "x_session.h"

#include <stdlib.h>
#include <unistd.h>

#include <QTest>
#include <chrono>
#include <sstream>
#include <vector>

namespace {

// Upper bounds only: on a machine busy with other builds and tests, starting takes seconds
// (once, beside other builds and a test run, more than 30).
constexpr int kStartWaitMs = 60000;
constexpr std::chrono::seconds kStartWait{60};
constexpr std::chrono::seconds kStopWait{10};

// The program's full path on PATH, or empty.
std::string onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = folder + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Starts `program` from PATH with its standard error discarded.
bool startQuiet(ChildProcess& child, const std::string& program,
                const std::vector<std::string>& arguments) {
    return child.start(onPath(program), arguments, ChildProcess::ErrorOutput::Discarded);
}

// Asks it to end and reaps it; one that does not end in time is killed.
void stopChild(ChildProcess& child) {
    if (child.requestStop()) child.waitForExit(kStopWait);
    child.kill();
}

// What `program` prints on its standard output until it ends, its lines ended with LF.
std::string commandOutput(const std::string& program, const std::vector<std::string>& arguments) {
    ChildProcess command;
    std::string output;
    if (!startQuiet(command, program, arguments)) return output;
    while (std::optional<std::string> line = command.readLine(kStartWait)) output += *line + '\n';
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
        if (onPath(program).empty()) missing += std::string(missing.empty() ? "" : ", ") + program;
    }
    return missing.empty() ? "" : "not installed: " + missing;
}

bool XSession::start() {
    if (startServer() && startWindowManager()) return true;
    stop();
    return false;
}

// Xvfb writes the display number it chose to the descriptor it is given, once it listens:
// here its standard output.
bool XSession::startServer() {
    if (!startQuiet(server_, "Xvfb",
                    {"-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"}))
        return false;
    const std::string number = server_.readLine(kStartWait).value_or("");
    if (number.empty()) return false;
    display_ = ":" + number;
    return true;
}

// openbox finds its display where the test's application will: in DISPLAY.
bool XSession::startWindowManager() {
    ::setenv("DISPLAY", display_.c_str(), 1);
    if (!startQuiet(windowManager_, "openbox", {"--sm-disable"})) return false;
    return QTest::qWaitFor([this] { return windowManagerRuns(); }, kStartWaitMs);
}

bool XSession::windowManagerRuns() const {
    return commandOutput("xprop", {"-display", display_, "-root", "_NET_SUPPORTING_WM_CHECK"})
               .find("window id") != std::string::npos;
}

void XSession::stop() {
    stopChild(windowManager_);
    stopChild(server_);
}

OuterSize outerSizeOnServer(const std::string& display, unsigned long window) {
    auto info = [&display](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"-display", display});
        return commandOutput("xwininfo", arguments);
    };
    const std::string root = field(info({"-root"}), "Window id:");
    std::string current = std::to_string(window);
    for (int depth = 0; depth < 8; ++depth) {
        const std::string parent = field(info({"-children", "-id", current}), "Parent window id:");
        if (parent.empty() || parent == root) break;
        current = parent;
    }
    const std::string size = info({"-id", current});
    return {std::atoi(field(size, "Width:").c_str()), std::atoi(field(size, "Height:").c_str()),
            current != std::to_string(window)};
}
