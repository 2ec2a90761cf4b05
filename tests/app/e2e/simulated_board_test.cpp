// SPDX-License-Identifier: MIT
#include "simulated_board_test.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "app/control_ids.h"
#include "app/dialog_template.h"

namespace {

constexpr const char* kFinalStateFile = "final-state.txt";
// The reader reports the closed connection on this many reads before it gives up.
constexpr int kReadsBeforeGivingUp = 4;
const std::string kClosedReport = "-socket connection is closed/broken";
const std::string kTooMany = "-too many socket read errors";
const std::string kTerminated = "-threadReadSocketData is terminated";
const std::string kClosedReadError = "WARNING-socket read error [closed]";

// Wraps a report in the fatal box text: the report ends up in brackets on a second line.
std::string fatalBox(const std::string& report) {
    return "Fatal error, connection closed; reset required\n[" + report + "]";
}

}  // namespace

void SimulatedBoardTest::startSimulator(std::vector<std::string> options) {
    // The final-state path is added after the caller's options, inside the test's working
    // directory.
    options.insert(options.end(), {"--final-state", (workDir.path() / kFinalStateFile).string()});
    ASSERT_TRUE(simulator.start(options)) << "the simulator did not start listening";
}

void SimulatedBoardTest::startBoard(std::vector<const char*> more) {
    const std::string port = "-port" + std::to_string(simulator.port());
    // The fixed switches go in front of `more`, so a caller's switches follow them.
    more.insert(more.begin(), {"-host127.0.0.1", port.c_str(), "-timer1", "-colors"});
    window = makeWindow(more);
    // The watch is attached before show() and the Start click.
    watch = std::make_unique<WindowWatch>(*window);
    window->show();
    findControl<QPushButton>(*window, kIdStart)->click();
    // A Start button that stays disabled after the click is taken as the sign that it connected.
    ASSERT_FALSE(findControl(*window, kIdStart)->isEnabled()) << "Start did not connect";
}

std::vector<AgentRow> SimulatedBoardTest::finalStateRows() const {
    return expectedRows(workDir.read(kFinalStateFile));
}

bool SimulatedBoardTest::waitForTheLinkToEnd(int limitMs) {
    // The link counts as ended only when the newest box is the "terminated" one and no modal is
    // still open.
    auto ended = [this] {
        const std::vector<std::string>& boxes = watch->boxesOpened();
        return !boxes.empty() && boxes.back() == fatalBox(kTerminated) &&
               QApplication::activeModalWidget() == nullptr;
    };
    return QTest::qWaitFor(ended, limitMs);
}

void SimulatedBoardTest::expectBrokenAndStillDisabled() const {
    // Start and the host, port and refresh boxes must all stay disabled; a failure is tagged with
    // the control id.
    for (int id : {kIdStart, kIdHostBox, kIdPortBox, kIdRefreshBox}) {
        EXPECT_FALSE(findControl(*window, id)->isEnabled()) << id;
    }
    EXPECT_FALSE(window->findChild<QTimer*>(QStringLiteral("refreshTimer"))->isActive());
    EXPECT_TRUE(window->core().parts().link.readerArgs().socket->isClosed());
}

std::vector<std::string> SimulatedBoardTest::givingUpStatusTexts(std::vector<std::string> before) {
    // The giving-up sequence is always the too-many-errors report, then the terminated report.
    before.insert(before.end(), {kTooMany, kTerminated});
    return before;
}

std::vector<std::string> SimulatedBoardTest::givingUpBoxes(std::vector<std::string> before) {
    before.insert(before.end(), {fatalBox(kTooMany), fatalBox(kTerminated)});
    return before;
}

std::vector<std::string> SimulatedBoardTest::closedLinkStatusTexts(
    std::vector<std::string> before) {
    // With before = {"X"}, this gives "X", four pairs of closed report and read error, and then
    // the two giving-up texts: eleven in all.
    for (int read = 0; read < kReadsBeforeGivingUp; ++read) {
        before.insert(before.end(), {kClosedReport, kClosedReadError});
    }
    return givingUpStatusTexts(before);
}

std::vector<std::string> SimulatedBoardTest::closedLinkBoxes(std::vector<std::string> before) {
    // Four boxes for the closed reports, then the two giving-up boxes: six for an empty `before`.
    before.insert(before.end(), kReadsBeforeGivingUp, fatalBox(kClosedReport));
    return givingUpBoxes(before);
}

std::vector<std::string> SimulatedBoardTest::statusTextsSeen() const {
    // The texts are copied, so the watch's own list keeps its original wordings.
    std::vector<std::string> texts = watch->statusTexts();
    for (std::string& text : texts) {
        if (text == "WARNING-socket read error [socket disconnection detected]" ||
            text == "WARNING-socket read error [connection already closed]") {
            text = kClosedReadError;
        }
    }
    return texts;
}
