// SPDX-License-Identifier: MIT
// The reader's hand-overs on their way to the window: posted one by one while they come
// slowly, queued and taken in batches while they come fast, always in the order they came.
#include "app/hand_over_batches.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/agent_msg_event.h"

namespace {

// Stands in for the window: records each hand-over's text and tells the batches, as the
// window does.
class Receiver final : public QObject {
  public:
    HandOverBatches* batches = nullptr;
    std::vector<int> numbers;
    bool sawBatching = false;

  protected:
    bool event(QEvent* event) override {
        markTakenOver(event);
        if (event->type() != AgentMsgEvent::kType) return QObject::event(event);
        auto* handOver = static_cast<AgentMsgEvent*>(event);
        const char* text = handOver->release();
        numbers.push_back(std::atoi(text));
        delete[] text;
        batches->handled();
        sawBatching = sawBatching || batches->batching();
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
    for (int number = 0; number < kFast; ++number)
        ASSERT_EQ(receiver.numbers[number], number) << "out of order";
    EXPECT_TRUE(receiver.sawBatching);

    // A quiet while later each hand-over is posted again, and arrives on its own.
    EXPECT_TRUE(processUntil([&] { return !batches.batching(); }, 2000));
    batches.post(handOver(kFast));
    EXPECT_TRUE(processUntil([&] { return receiver.numbers.size() == kFast + 1; }, 1000));
    EXPECT_EQ(receiver.numbers.back(), kFast);
}

}  // namespace
