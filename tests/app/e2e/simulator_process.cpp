// SPDX-License-Identifier: MIT
#include "simulator_process.h"

#include <QDeadlineTimer>
#include <QStringList>

#if defined(Q_OS_LINUX)
#include <signal.h>
#include <sys/prctl.h>
#endif

namespace {

// Upper bounds only, for a machine busy with other builds and tests.
constexpr int kListeningWaitMs = 10000;
constexpr int kEndWaitMs = 10000;
constexpr QByteArrayView kListeningPrefix = "listening 127.0.0.1:";

}  // namespace

SimulatorProcess::SimulatorProcess() {
#if defined(Q_OS_LINUX)
    child_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
#endif
    // As a program started from a shell with no input: its errors go where the test's go.
    child_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child_.setStandardInputFile(QProcess::nullDevice());
}

SimulatorProcess::~SimulatorProcess() {
    stop();
}

bool SimulatorProcess::start(const std::vector<std::string>& arguments) {
    stop();
    QStringList words = {QStringLiteral("--port"), QStringLiteral("0")};
    for (const std::string& argument : arguments) words << QString::fromStdString(argument);
    port_ = 0;
    child_.start(QStringLiteral(TAVREL_SIM_PATH), words);
    if (!child_.waitForStarted(kListeningWaitMs)) return false;
    const QByteArray line = readFirstLine();
    if (line.startsWith(kListeningPrefix)) port_ = line.mid(kListeningPrefix.size()).toInt();
    if (port_ > 0) return true;
    stop();
    return false;
}

QByteArray SimulatorProcess::readFirstLine() {
    const QDeadlineTimer deadline(kListeningWaitMs);
    while (!child_.canReadLine() &&
           child_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
    }
    return child_.readLine().trimmed();
}

// Killed rather than asked: the tests read what it wrote before, never how it ends.
void SimulatorProcess::stop() {
    if (child_.state() == QProcess::NotRunning) return;
    child_.kill();
    child_.waitForFinished(kEndWaitMs);
}
