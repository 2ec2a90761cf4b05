// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "app/dialog_template.h"
#include "app/grid/msflexgrid1.h"
#include "app/grid_dimmer.h"
#include "process_counts.h"
#include "simulated_board_test.h"

namespace {

constexpr const char* kRegisteredStatus = "Registration to server succeeded";

class Reconnect : public SimulatedBoardTest {
  protected:
    QString linkState() const {
        return window->findChild<QLabel*>(QStringLiteral("linkState"))->text();
    }
    QTimer* reconnectTimer() const {
        return window->findChild<QTimer*>(QStringLiteral("reconnectTimer"));
    }
    int registrations() const {
        const std::vector<std::string>& texts = watch->statusTexts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), kRegisteredStatus));
    }
    // Runs events until `done`, noting every link state text shown on the way.
    template <class Condition>
    bool runNotingLinkStates(Condition done, int limitMs) {
        return QTest::qWaitFor(
            [&] {
                const std::string text = linkState().toStdString();
                if (statesSeen.empty() || statesSeen.back() != text) statesSeen.push_back(text);
                return done();
            },
            limitMs);
    }
    bool gridDimmed() const {
        return findControl<CMsflexgrid1>(*window, kIdGrid)->findChild<GridDimmer*>()->isDimmed();
    }

    std::vector<std::string> statesSeen;
};

// The simulator restarts after 150 messages and refuses connections for 1.5 s; the board
// rides it out with no box, is live again within its backoff, and its rows end at the last
// state sent over both connections. Exit while it waits for its next attempt leaves nothing.
TEST_F(Reconnect, ServerRestartIsRiddenOutWithRowsKeptThenUpdated) {
    constexpr int kAgents = 20;
    constexpr int kPerConnection = 150;
    ASSERT_NO_FATAL_FAILURE(startSimulator({"--agents", std::to_string(kAgents), "--rate", "500",
                                            "--restart-after", std::to_string(kPerConnection),
                                            "--down-for", "1.5", "--connections", "2"}));
    ASSERT_NO_FATAL_FAILURE(startBoard({"-reconnect"}));
    ASSERT_TRUE(runNotingLinkStates([&] { return registrations() == 1; }, kTrafficLimitMs));
    ASSERT_TRUE(runNotingLinkStates([&] { return linkState() != "LIVE"; }, kTrafficLimitMs));
    QElapsedTimer outage;
    outage.start();
    const std::vector<AgentRow> beforeRestart = rowsOnBoard(window->grid());
    EXPECT_EQ(beforeRestart.size(), std::size_t{kAgents}) << "rows kept over the loss";

    // Attempt 1 comes after 0.8 to 1.2 s and finds the port closed; attempt 2 after 1.6 to
    // 2.4 s more.
    ASSERT_TRUE(runNotingLinkStates([&] { return registrations() == 2; }, kTrafficLimitMs));
    EXPECT_LT(outage.elapsed(), 4500);
    ASSERT_TRUE(runNotingLinkStates(
        [&] {
            return watch->serverBodiesTaken() == 2 * (kPerConnection + 1) &&
                   finalStateRows().size() == std::size_t{kAgents} && reconnectTimer()->isActive();
        },
        kTrafficLimitMs));
    EXPECT_EQ(rowsOnBoard(window->grid()), finalStateRows());
    EXPECT_NE(rowsOnBoard(window->grid()), beforeRestart) << "the second connection's traffic";
    EXPECT_TRUE(modals.shown.empty()) << testing::PrintToString(modals.texts());

    auto seen = [&](const std::string& text) {
        return std::find(statesSeen.begin(), statesSeen.end(), text) != statesSeen.end();
    };
    EXPECT_TRUE(seen("RECONNECTING in 1 s (attempt 1)")) << testing::PrintToString(statesSeen);
    EXPECT_TRUE(seen("RECONNECTING in 2 s (attempt 2)")) << testing::PrintToString(statesSeen);
    EXPECT_EQ(std::count(statesSeen.begin(), statesSeen.end(), "LIVE"), 2);
    EXPECT_TRUE(gridDimmed());
    EXPECT_TRUE(findControl(*window, kIdExit)->isEnabled());
    EXPECT_FALSE(findControl(*window, kIdStart)->isEnabled());

    modals.answerWith(QMessageBox::Yes);
    findControl<QPushButton>(*window, kIdExit)->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(reconnectTimer()->isActive());
    EXPECT_TRUE(window->core().parts().link.readerArgs().socket->isClosed());
}

// Without -reconnect the end of the link is as it always was: six fatal boxes, Start and
// the boxes disabled. The indicator says since when, and the grid is dimmed.
TEST_F(Reconnect, WithoutTheSwitchTheLinkEndsAsBeforeAndIsShownDisconnected) {
    ASSERT_NO_FATAL_FAILURE(startSimulator({"--agents", "10", "--count", "30", "--rate", "max"}));
    ASSERT_NO_FATAL_FAILURE(startBoard());
    ASSERT_TRUE(waitForTheLinkToEnd()) << testing::PrintToString(watch->boxesOpened());
    EXPECT_EQ(watch->boxesOpened(), closedLinkBoxes({}));
    expectBrokenAndStillDisabled();
    EXPECT_EQ(linkState(), "DISCONNECTED since 14:07:09");
    EXPECT_TRUE(gridDimmed());
    EXPECT_EQ(reconnectTimer(), nullptr);
}

// A server that refuses the registration is asked again and again, without a box; the
// waits are brought forward here.
TEST_F(Reconnect, RefusedRegistrationIsRetriedWithoutBoxes) {
    ASSERT_NO_FATAL_FAILURE(startSimulator({"--register", "failed:no licence left"}));
    ASSERT_NO_FATAL_FAILURE(startBoard({"-reconnect"}));
    const std::string refused =
        "Registration failed [no licence left]; please check error and "
        "restart";
    ASSERT_TRUE(runNotingLinkStates(
        [&] {
            if (reconnectTimer()->isActive() && linkState().startsWith("RECONNECTING in")) {
                reconnectTimer()->start(0);
            }
            const std::vector<std::string>& texts = watch->statusTexts();
            return std::count(texts.begin(), texts.end(), refused) == 3;
        },
        kTrafficLimitMs));
    EXPECT_TRUE(modals.shown.empty()) << testing::PrintToString(modals.texts());
    EXPECT_TRUE(rowsOnBoard(window->grid()).empty());
    // REFUSED gives way to the countdown within the same hand-over.
    for (const char* attempt : {"(attempt 1)", "(attempt 2)", "(attempt 3)"}) {
        EXPECT_TRUE(std::any_of(statesSeen.begin(), statesSeen.end(),
                                [&](const std::string& state) {
                                    return state.starts_with("RECONNECTING in ") &&
                                           state.ends_with(attempt);
                                }))
            << attempt << " in " << testing::PrintToString(statesSeen);
    }
}

// A hundred drops in a row, each reconnection brought forward rather than waited for. The
// board is measured while it waits after the second drop and after the hundred-and-second,
// once the reader of the lost connection has ended: it holds as many descriptors and threads
// each time, and as many again after Exit.
TEST_F(Reconnect, HundredDropsLeaveNoDescriptorOrThreadBehind) {
    constexpr int kDrops = 100;
    ASSERT_NO_FATAL_FAILURE(
        startSimulator({"--agents", "3", "--rate", "max", "--restart-after", "1"}));
    ASSERT_NO_FATAL_FAILURE(startBoard({"-reconnect"}));
    auto waitingAfter = [&](int wanted) {
        const bool waiting = QTest::qWaitFor(
            [&] {
                if (registrations() < wanted && reconnectTimer()->isActive()) {
                    reconnectTimer()->start(0);
                }
                return registrations() == wanted && reconnectTimer()->isActive() &&
                       watch->statusTexts().back() == "-threadReadSocketData is terminated";
            },
            120000);
        // The reader of the lost connection ends a moment after its last report; nothing the
        // window shows tells when, so the counts are taken once that moment has passed.
        QTest::qWait(300);
        return waiting;
    };
    ASSERT_TRUE(waitingAfter(2)) << registrations() << " registrations";
    const ProcessCounts settled;
    ASSERT_TRUE(waitingAfter(kDrops + 2)) << registrations() << " registrations";
    const ProcessCounts after;
    EXPECT_EQ(after.descriptors, settled.descriptors);
    EXPECT_EQ(after.threads, settled.threads);
    EXPECT_TRUE(modals.shown.empty());

    modals.answerWith(QMessageBox::Yes);
    findControl<QPushButton>(*window, kIdExit)->click();
    watch.reset();
    window.reset();
    const ProcessCounts ended;
    EXPECT_EQ(ended.descriptors, settled.descriptors);
    EXPECT_EQ(ended.threads, settled.threads);
}

}  // namespace
