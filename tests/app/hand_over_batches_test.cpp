// SPDX-License-Identifier: MIT
// The reader's hand-overs on their way to the window: posted one by one while they come
// slowly, queued and taken in batches while they come fast, always in the order they came;
// a batch gives the window's event loop its turn however fast the queue refills, and
// batching ends once the window has caught up.
#include "app/hand_over_batches.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/agent_msg_event.h"

namespace {

// Stands in for the window: records each hand-over's text and tells the batches, as the
// window does. `afterEach` stands in for what comes next: a reader refilling the queue.
class Receiver final : public QObject {
  public:
    HandOverBatches* batches = nullptr;
    std::vector<int> numbers;
    bool sawBatching = false;
    std::function<void()> afterEach = [] {};

  protected:
    bool event(QEvent* event) override {
        markTakenOver(event);
        if (event->type() != AgentMsgEvent::kType) return QObject::event(event);
        auto* handOver = static_cast<AgentMsgEvent*>(event);
        const char* text = handOver->release();
        numbers.push_back(std::atoi(text));
        delete[] text;
        batches->handled(*handOver);
        sawBatching = sawBatching || batches->batching();
        afterEach();
        return true;
    }
};

AgentMsgEvent* handOver(int number) {
    const std::string text = std::to_string(number);
    char* block = new char[text.size() + 1];
    std::memcpy(block, text.c_str(), text.size() + 1);
    HandOverPlace none;
    return new AgentMsgEvent(block, 1, std::move(none));
}

void postBurst(HandOverBatches& batches, int count) {
    for (int number = 0; number < count; ++number) batches.post(handOver(number));
}

void expectInOrder(const std::vector<int>& numbers) {
    for (std::size_t place = 0; place < numbers.size(); ++place)
        ASSERT_EQ(numbers[place], static_cast<int>(place)) << "out of order";
}

// Runs the event loop without a pause until `done` holds or `milliseconds` pass. Not
// QTest::qWaitFor: that sleeps 10 ms between its turns of the event loop, and these tests time
// how the window takes hand-overs at a millisecond's pace (a look once a millisecond, a pass
// of 4 ms, a hand-over 2 ms after the last): with the window thread asleep for 10 ms at a
// time, a batching that ends only after a long enough pause would pass for one that ends
// once the window has caught up.
template <class Condition>
bool processUntil(Condition done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

TEST(HandOverBatches, FastHandOversAreTakenInBatchesInOrderAndSlowOnesArePostedAgain) {
    Receiver receiver;
    HandOverBatches batches(receiver);
    receiver.batches = &batches;
    constexpr int kFast = 5000;
    std::thread reader([&] {
        for (int number = 0; number < kFast; ++number) batches.post(handOver(number));
    });
    const bool all = processUntil([&] { return receiver.numbers.size() == kFast; }, 20000);
    reader.join();
    ASSERT_TRUE(all) << receiver.numbers.size() << " arrived";
    expectInOrder(receiver.numbers);
    EXPECT_TRUE(receiver.sawBatching);

    // A quiet while later each hand-over is posted again, and arrives on its own.
    EXPECT_TRUE(processUntil([&] { return !batches.batching(); }, 2000));
    batches.post(handOver(kFast));
    EXPECT_TRUE(processUntil([&] { return receiver.numbers.size() == kFast + 1; }, 1000));
    EXPECT_EQ(receiver.numbers.back(), kFast);
}

// A reader that refills the queue as fast as the window drains it (each hand-over handled
// brings the next one) must not keep the window from its event loop: a call queued during
// a batch runs after that batch, long before the queue is ever empty.
TEST(HandOverBatches, ABatchGivesTheEventLoopItsTurnWhileTheQueueKeepsRefilling) {
    Receiver receiver;
    HandOverBatches batches(receiver);
    receiver.batches = &batches;
    constexpr int kBurst = 1000;
    constexpr int kTotal = 100000;
    constexpr std::size_t kCallAt = 2 * kBurst;  // in the batches by then
    int next = kBurst;
    std::size_t callPostedAt = 0;
    std::size_t callRanAt = 0;
    receiver.afterEach = [&] {
        if (next < kTotal) batches.post(handOver(next++));
        if (callPostedAt > 0 || receiver.numbers.size() < kCallAt || !batches.batching()) return;
        callPostedAt = receiver.numbers.size();
        QMetaObject::invokeMethod(
            &receiver, [&] { callRanAt = receiver.numbers.size(); }, Qt::QueuedConnection);
    };
    postBurst(batches, kBurst);
    const bool all = processUntil([&] { return receiver.numbers.size() == kTotal; }, 120000);
    ASSERT_TRUE(all) << receiver.numbers.size() << " arrived";
    expectInOrder(receiver.numbers);
    ASSERT_GT(callPostedAt, 0U) << "no batches";
    ASSERT_TRUE(processUntil([&] { return callRanAt > 0; }, 20000)) << "the call never ran";
    EXPECT_LT(callRanAt - callPostedAt, static_cast<std::size_t>(kTotal / 2))
        << "the queued call waited until the queue ran dry";
}

// A window that is behind (here: it handles nothing until the burst is over) gets the
// hand-overs queued once a few are posted, so a click that comes after them waits for one
// pass, not for every hand-over of the burst.
TEST(HandOverBatches, AWindowBehindGetsTheRestQueuedSoAClickWaitsForOnePass) {
    Receiver receiver;
    HandOverBatches batches(receiver);
    receiver.batches = &batches;
    constexpr int kBurst = 100000;
    postBurst(batches, kBurst);
    EXPECT_TRUE(batches.batching());
    std::size_t callRanAt = 0;
    QMetaObject::invokeMethod(
        &receiver, [&] { callRanAt = receiver.numbers.size(); }, Qt::QueuedConnection);
    const bool all = processUntil([&] { return receiver.numbers.size() == kBurst; }, 120000);
    ASSERT_TRUE(all) << receiver.numbers.size() << " arrived";
    expectInOrder(receiver.numbers);
    ASSERT_TRUE(processUntil([&] { return callRanAt > 0; }, 20000)) << "the call never ran";
    EXPECT_LT(callRanAt, static_cast<std::size_t>(kBurst / 2))
        << "the click waited behind the whole burst";
}

// After a burst the hand-overs go on coming, slowly: one 2 ms after the window took the one
// before. The window catches up at once, so batching ends while they still come, rather than
// lasting as long as no long enough pause comes between them.
TEST(HandOverBatches, BatchingEndsOnceTheWindowHasCaughtUpWhileHandOversStillCome) {
    Receiver receiver;
    HandOverBatches batches(receiver);
    receiver.batches = &batches;
    constexpr int kBurst = 1000;
    constexpr int kSlowOnes = 1000;  // two seconds at least
    int next = kBurst;
    bool feeding = true;
    receiver.afterEach = [&] {
        if (receiver.numbers.size() < kBurst || !feeding || next >= kBurst + kSlowOnes) return;
        QTimer::singleShot(2, &receiver, [&] { batches.post(handOver(next++)); });
    };
    postBurst(batches, kBurst);
    ASSERT_TRUE(processUntil([&] { return receiver.sawBatching; }, 20000));
    ASSERT_TRUE(processUntil([&] { return !batches.batching(); }, 60000));
    EXPECT_LT(next, kBurst + kSlowOnes) << "batching lasted until the hand-overs stopped";

    feeding = false;
    EXPECT_TRUE(processUntil(
        [&] { return receiver.numbers.size() == static_cast<std::size_t>(next); }, 20000));
    expectInOrder(receiver.numbers);
}

}  // namespace
