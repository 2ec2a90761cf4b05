// SPDX-License-Identifier: MIT
#include "x_session.h"

#include <signal.h>
#include <sys/prctl.h>

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QTest>
#include <cstdlib>
#include <sstream>

namespace {

// Upper bounds only: on a machine busy with other builds and tests, starting takes seconds.
constexpr int kStartWaitMs = 30000;
constexpr int kStopWaitMs = 10000;
constexpr int kCommandWaitMs = 30000;

// Starts `program` as a child that dies with the test process, with no input and its
// standard error discarded; its standard output is discarded too unless `readOutput`.
std::unique_ptr<QProcess> startChild(const QString& program, const QStringList& arguments,
                                     const std::string& display, bool readOutput = false) {
    auto child = std::make_unique<QProcess>();
    child->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    if (!display.empty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
        child->setProcessEnvironment(environment);
    }
    child->setStandardInputFile(QProcess::nullDevice());
    if (!readOutput) child->setStandardOutputFile(QProcess::nullDevice());
    child->setStandardErrorFile(QProcess::nullDevice());
    child->start(program, arguments);
    return child;
}

// Asks it to end (SIGTERM) and reaps it; one that does not end in time is killed.
void stopChild(std::unique_ptr<QProcess>& child) {
    if (child == nullptr) return;
    if (child->state() != QProcess::NotRunning) {
        child->terminate();
        if (!child->waitForFinished(kStopWaitMs)) {
            child->kill();
            child->waitForFinished(kStopWaitMs);
        }
    }
    child.reset();
}

// What `program` prints on its standard output (with its standard error too when
// `errorsAlong`) until it ends.
std::string commandOutput(const QString& program, const QStringList& arguments,
                          bool errorsAlong = false) {
    QProcess command;
    command.setProcessChannelMode(errorsAlong ? QProcess::MergedChannels
                                              : QProcess::ForwardedErrorChannel);
    command.start(program, arguments);
    if (!command.waitForFinished(kCommandWaitMs)) {
        command.kill();
        command.waitForFinished(kStopWaitMs);
    }
    return command.readAllStandardOutput().toStdString();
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
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            missing += std::string(missing.empty() ? "" : ", ") + program;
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
    server_ = startChild(QStringLiteral("Xvfb"),
                         {"-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"},
                         "", true);
    const QDeadlineTimer deadline(kStartWaitMs);
    while (!server_->canReadLine() &&
           server_->waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
    }
    const std::string number = server_->readLine().trimmed().toStdString();
    if (number.empty()) return false;
    display_ = ":" + number;
    return true;
}

bool XSession::startWindowManager() {
    windowManager_ = startChild(QStringLiteral("openbox"), {"--sm-disable"}, display_);
    return QTest::qWaitFor([this] { return windowManagerRuns(); }, kStartWaitMs);
}

bool XSession::windowManagerRuns() const {
    return commandOutput(
               QStringLiteral("xprop"),
               {"-display", QString::fromStdString(display_), "-root", "_NET_SUPPORTING_WM_CHECK"},
               true)
               .find("window id") != std::string::npos;
}

void XSession::stop() {
    stopChild(windowManager_);
    stopChild(server_);
}

OuterSize outerSizeOnServer(const std::string& display, unsigned long window) {
    auto info = [&display](QStringList arguments) {
        arguments.prepend(QString::fromStdString(display));
        arguments.prepend(QStringLiteral("-display"));
        return commandOutput(QStringLiteral("xwininfo"), arguments);
    };
    const std::string root = field(info({"-root"}), "Window id:");
    std::string current = std::to_string(window);
    for (int depth = 0; depth < 8; ++depth) {
        const std::string parent =
            field(info({"-children", "-id", QString::fromStdString(current)}), "Parent window id:");
        if (parent.empty() || parent == root) break;
        current = parent;
    }
    const std::string size = info({"-id", QString::fromStdString(current)});
    return {std::atoi(field(size, "Width:").c_str()), std::atoi(field(size, "Height:").c_str()),
            current != std::to_string(window)};
}
