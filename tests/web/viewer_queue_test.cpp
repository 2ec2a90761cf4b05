// SPDX-License-Identifier: MIT
#include "web/viewer_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

ViewerQueue::Message messageOf(std::size_t bytes, char fill) {
    return std::make_shared<const std::string>(bytes, fill);
}

TEST(ViewerQueue, MakesAtMostOneMessagePerGapAndOnlyWhenSomethingChanged) {
    ViewerQueue queue(1000, 100);
    const FeedPosition first{5, 1};
    EXPECT_TRUE(queue.wantsSnapshot());
    EXPECT_TRUE(queue.due(0, first));
    queue.push(messageOf(10, 's'), first, 0);
    EXPECT_FALSE(queue.wantsSnapshot());
    EXPECT_FALSE(queue.due(500, first));  // nothing new

    const FeedPosition second{6, 1};
    EXPECT_FALSE(queue.due(99, second));  // too soon
    EXPECT_TRUE(queue.due(100, second));
}

TEST(ViewerQueue, LargeMessagesSpaceOutTheNextOnesToTheByteRate) {
    ViewerQueue queue(1 << 20, 100, 100 * 1000);  // at most 10 a second, 100 kB a second
    uint64_t version = 1;
    std::size_t sent = 0;
    int made = 0;
    int64_t lastMadeMs = 0;
    // Ten seconds of a board that changes all the time, in messages of 40 kB: 2.5 a second.
    for (int64_t nowMs = 0; nowMs < 10000; nowMs += 10) {
        const FeedPosition board{++version, 0};
        if (!queue.due(nowMs, board)) continue;
        queue.push(messageOf(40 * 1000, 'c'), board, nowMs);
        queue.pop();
        sent += 40 * 1000;
        ++made;
        lastMadeMs = nowMs;
    }
    EXPECT_EQ(made, 25);
    EXPECT_LE(sent, 10u * 100 * 1000);

    // A small message lets the next come after the least gap again.
    const FeedPosition board{++version, 0};
    EXPECT_FALSE(queue.due(lastMadeMs + 399, board));
    ASSERT_TRUE(queue.due(lastMadeMs + 400, board));
    queue.push(messageOf(500, 'c'), board, lastMadeMs + 400);
    EXPECT_FALSE(queue.due(lastMadeMs + 499, {++version, 0}));
    EXPECT_TRUE(queue.due(lastMadeMs + 500, {version, 0}));
}

TEST(ViewerQueue, AStalledViewerStaysWithinItsBoundAndIsOwedASnapshot) {
    ViewerQueue queue(1000, 100);
    int64_t nowMs = 0;
    uint64_t version = 1;
    // The viewer never takes anything: messages keep coming for a long time.
    for (int message = 0; message < 10000; ++message, nowMs += 100, ++version) {
        const FeedPosition board{version, 0};
        if (queue.due(nowMs, board)) queue.push(messageOf(300, 'x'), board, nowMs);
        ASSERT_LE(queue.queuedBytes(), 1000u);
    }
    EXPECT_GT(queue.overflows(), 0u);

    // After a drop the next message made is a snapshot, into an empty queue, whatever its size.
    while (!queue.wantsSnapshot()) {
        const FeedPosition board{++version, 0};
        queue.push(messageOf(300, 'x'), board, nowMs += 100);
    }
    EXPECT_TRUE(queue.empty());
    queue.push(messageOf(5000, 's'), {version, 0}, nowMs += 100);
    EXPECT_FALSE(queue.wantsSnapshot());
    EXPECT_EQ(queue.queuedBytes(), 5000u);
    queue.pop();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.queuedBytes(), 0u);
}

}  // namespace
