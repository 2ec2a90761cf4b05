// SPDX-License-Identifier: MIT
#include "link/reader_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "link/loopback_connection.h"
#include "link/recording_agent_msg_target.h"
#include "link/wire_protocol.h"

namespace {

using namespace std::chrono_literals;
using Post = RecordingAgentMsgTarget::Post;

const std::string kBadHeader = "XX0007";  // refused with 18, exactly six bytes taken

// Expected posts, as the recording window logs them; `accepted` says whether the window took the
// post.
Post data(const std::string& text, bool accepted = true) {
    return {AGENTMSG_DATA, text, accepted};
}
Post sys(const std::string& text, bool accepted = true) {
    return {AGENTMSG_SYSMSG, text, accepted};
}
Post readError(const std::string& statusText) {
    return sys("**SYSMSG**WARNING-socket read error [" + statusText + "]");
}

// Four closed reports, each followed by its read error, are what a loss produces before the error
// limit ends the reader.
void appendClosedPairs(std::vector<Post>& posts, const std::string& statusText) {
    for (int i = 0; i < 4; ++i) {
        posts.push_back(sys("**SYSMSG**ERROR-socket connection is closed/broken"));
        posts.push_back(readError(statusText));
    }
}

// The two reports that end the reader, in the order it posts them.
void appendEnd(std::vector<Post>& posts) {
    posts.push_back(sys("**SYSMSG**ERROR-too many socket read errors"));
    posts.push_back(sys("**SYSMSG**ERROR-threadReadSocketData is terminated"));
}

// A reader on a loopback connection, posting to a recording window.
struct ReaderRig {
    explicit ReaderRig(int refusals = 0) : window(refusals) {
        settings.mainWindow = &window;
        args.socket = link.socket;
        // A one-second read time-out keeps the tests that wait through a time-out short.
        args.readTimeoutSeconds = 1;
        args.settings = &settings;
    }
    ~ReaderRig() {
        if (link.socket) link.socket->abandon();  // a failing test still ends the reader
    }
    // ASSERT inside a void member only returns from start(); the test goes on, and the destructor
    // still abandons the link.
    void start() { ASSERT_EQ(reader.start_thread(threadReadSocketData, args), 0); }

    RecordingAgentMsgTarget window;
    BoardSettings settings;
    LoopbackConnection link;
    ReaderThreadArgs args;
    ReaderThread reader;
};

TEST(ReaderThread, HandsOverBodiesThenReportsTheServerClose) {
    ReaderRig rig;
    // The second body holds a NUL at index 6 inside its 11 bytes, and only "1008,a" is posted, so
    // the text handed over stops at the first NUL.
    rig.link.send(frame("1003,ok") + frame(std::string("1008,a\0tail", 11)));
    // The peer closes before the reader starts, so it reads both frames and then meets the end of
    // the stream.
    rig.link.closePeer();
    rig.start();
    rig.reader.join();
    std::vector<Post> expected = {data("1003,ok"), data("1008,a")};
    appendClosedPairs(expected, "socket disconnection detected");
    appendEnd(expected);
    EXPECT_EQ(rig.window.posts(), expected);
}

TEST(ReaderThread, WindowCloseEndsItWithConnectionAlreadyClosed) {
    ReaderRig rig;
    rig.start();
    rig.link.send(frame("1008,x"));
    ASSERT_TRUE(rig.window.waitForPosts(1));
    // Closing our own end, rather than the peer's, gives the status "connection already closed".
    rig.link.socket->close();
    rig.reader.join();
    std::vector<Post> expected = {data("1008,x")};
    appendClosedPairs(expected, "connection already closed");
    appendEnd(expected);
    EXPECT_EQ(rig.window.posts(), expected);
}

// Two bad headers, a pause with a time-out, then two more: the fourth error ends the reader, so
// the time-out neither counted as a fifth error nor reset the count to zero.
TEST(ReaderThread, TimeOutsNeitherCountNorReset) {
    ReaderRig rig;
    rig.start();
    rig.link.send(kBadHeader + kBadHeader);
    ASSERT_TRUE(rig.window.waitForPosts(2));
    std::this_thread::sleep_for(1500ms);  // at least one time-out of the 1 s read
    rig.link.send(kBadHeader + kBadHeader);
    ASSERT_TRUE(rig.window.waitForPosts(6));
    rig.reader.join();
    std::vector<Post> expected(4, readError("invalid read msg address header/size"));
    appendEnd(expected);
    EXPECT_EQ(rig.window.posts(), expected);
}

// Each round gives three errors (two bad headers and a size of 0xFFFF) and then a good frame.
// Without the reset, the second round's first error would be the fourth and end the reader before
// "two".
TEST(ReaderThread, HandedOverBodyResetsTheErrorCount) {
    ReaderRig rig;
    std::string stream;
    for (const char* body : {"one", "two"}) {
        stream += kBadHeader + kBadHeader +
                  std::string(
                      "\xFF\xFF"
                      "0006") +
                  frame(body);
    }
    rig.link.send(stream);
    rig.link.closePeer();
    rig.start();
    rig.reader.join();
    std::vector<Post> expected;
    for (const char* body : {"one", "two"}) {
        expected.push_back(readError("invalid read msg address header/size"));
        expected.push_back(readError("invalid read msg address header/size"));
        expected.push_back(readError("invalid message size received"));
        expected.push_back(data(body));
    }
    appendClosedPairs(expected, "socket disconnection detected");
    appendEnd(expected);
    EXPECT_EQ(rig.window.posts(), expected);
}

// With every post refused, each body is tried three times and counts one error. After four bodies
// the limit is reached and "e" is never posted.
TEST(ReaderThread, WindowThatTakesNoPosts) {
    {  // every body takes three tries and counts one error; four end the thread
        ReaderRig rig(RecordingAgentMsgTarget::kRefuseAll);
        rig.link.send(frame("a") + frame("b") + frame("c") + frame("d") + frame("e"));
        rig.start();
        rig.reader.join();
        std::vector<Post> expected;
        for (const char* body : {"a", "b", "c", "d"})
            expected.insert(expected.end(), 3, data(body, false));
        expected.insert(expected.end(), 3,
                        sys("**SYSMSG**ERROR-too many socket read errors", false));
        expected.insert(expected.end(), 3,
                        sys("**SYSMSG**ERROR-threadReadSocketData is terminated", false));
        EXPECT_EQ(rig.window.posts(), expected);
    }
    {  // a "closed" report that cannot be handed over ends the thread at once
        ReaderRig rig(RecordingAgentMsgTarget::kRefuseAll);
        rig.link.closePeer();
        rig.start();
        rig.reader.join();
        std::vector<Post> expected(
            3, sys("**SYSMSG**ERROR-socket connection is closed/broken", false));
        expected.insert(expected.end(), 3,
                        sys("**SYSMSG**ERROR-threadReadSocketData is terminated", false));
        EXPECT_EQ(rig.window.posts(), expected);
    }
}

// Bytes that arrived on the connection but are not read yet.
int unreadBytes(ConnectionSocket& socket) {
    int unread = -1;
    // The lambda runs with the descriptor only if the connection still has one; otherwise `unread`
    // stays -1.
    socket.withDescriptor([&](SocketHandle handle) {
        unread = unreadByteCount(handle);
        return kLinkOk;
    });
    return unread;
}

// Appends each expected post in the same order as its frame in the stream.
std::string numberedFrames(std::size_t count, std::vector<Post>& expected) {
    std::string stream;
    for (std::size_t i = 0; i < count; ++i) {
        std::string body = "1008," + std::to_string(i);
        stream += frame(body);
        expected.push_back({AGENTMSG_DATA, body, true});
    }
    return stream;
}

TEST(ReaderThread, WindowThatIsBehindHoldsTheReaderBackAndNothingIsLost) {
    ReaderRig rig;
    rig.window.holdPlaces();
    std::vector<Post> expected;
    // Three times the in-flight limit leaves frames still unread on the socket once the limit is
    // reached.
    rig.link.send(numberedFrames(3 * kHandOversInFlight, expected));
    rig.start();
    ASSERT_TRUE(rig.window.waitForPosts(kHandOversInFlight));
    // While the window holds every place the reader neither posts nor reads any further.
    EXPECT_FALSE(rig.window.waitForPosts(kHandOversInFlight + 1, 300ms));
    // Bytes still waiting on the socket show the reader stopped reading, rather than reading ahead
    // into its own buffer.
    EXPECT_GT(unreadBytes(*rig.link.socket), 0);
    rig.window.releaseHeld();  // the window catches up: the reader goes on where it stopped
    ASSERT_TRUE(rig.window.waitForPosts(expected.size()));
    EXPECT_EQ(rig.window.posts(), expected);
    // Every place taken was given back once the window caught up.
    EXPECT_EQ(rig.link.socket->handOvers()->inFlight(), 0u);
}

TEST(ReaderThread, CloseOrAbandonEndsTheWaitForTheWindow) {
    for (bool abandon : {false, true}) {
        ReaderRig rig;
        rig.window.holdPlaces();  // never given back: a window busy for ever
        std::vector<Post> expected;
        rig.link.send(numberedFrames(kHandOversInFlight + 5, expected));
        rig.start();
        ASSERT_TRUE(rig.window.waitForPosts(kHandOversInFlight));
        EXPECT_FALSE(rig.window.waitForPosts(kHandOversInFlight + 1, 200ms));
        abandon ? rig.link.socket->abandon() : rig.link.socket->close();
        rig.reader.join();                        // hangs when the wait does not end
        expected.resize(kHandOversInFlight + 1);  // the body it held goes out, no more is read
        // An abandoned connection ends the reader without reports; a closed one goes through the
        // loss reports and the end.
        if (!abandon) {
            appendClosedPairs(expected, "connection already closed");
            appendEnd(expected);
        }
        EXPECT_EQ(rig.window.posts(), expected) << abandon;
        rig.window.releaseHeld();
    }
}

TEST(ReaderThread, AbandonedConnectionEndsItWithoutReports) {
    ReaderRig rig;
    rig.start();
    rig.link.socket->abandon();
    rig.reader.join();
    // Abandoning the link ends the reader without a single post, not even the end reports.
    EXPECT_TRUE(rig.window.posts().empty());
}

TEST(ReaderThread, NoSocketEndsAtOnceWithoutPosts) {
    RecordingAgentMsgTarget window;
    BoardSettings settings;
    settings.mainWindow = &window;
    ReaderThreadArgs args;
    args.settings = &settings;
    // Run directly on the test thread: a missing socket and null args both return at once.
    threadReadSocketData(&args);
    threadReadSocketData(nullptr);
    EXPECT_TRUE(window.posts().empty());
}

// The length 7 is the six text bytes plus the closing NUL. Two refusals still succeed on the third
// try. Three refusals return 2 after three tries. With no window, nothing is tried.
TEST(PostSocketMsg, ThreeTriesThenTheBlockIsFreed) {
    const struct {
        int refusals;
        bool haveWindow;
        int result;
        std::size_t attempts;
    } cases[] = {
        {0, true, 0, 1},
        {2, true, 0, 3},
        {3, true, 2, 3},
        {0, false, 2, 0},
    };
    for (const auto& c : cases) {
        RecordingAgentMsgTarget window(c.refusals);
        BoardSettings settings;
        settings.mainWindow = c.haveWindow ? &window : nullptr;
        EXPECT_EQ(postSocketMsg(settings, "1008,x", 7, AGENTMSG_DATA), c.result) << c.refusals;
        std::vector<Post> posts = window.posts();
        ASSERT_EQ(posts.size(), c.attempts) << c.refusals;
        if (!posts.empty()) {
            // Only the last try can have been accepted, and only when the result is 0.
            EXPECT_EQ(posts.back(), data("1008,x", c.result == 0));
        }
    }
}

// recordRun receives only the args, so what it saw is kept in globals for the test to check.
std::atomic<int> finishedRuns{0};
std::atomic<long> referencesSeen[2];
std::atomic<int32_t> timeoutSeen{0};

void recordRun(ReaderThreadArgs* args) {
    // The sleep lets the test reset its `args.socket` before the count is read, so the run sees
    // only the copy it was started with.
    std::this_thread::sleep_for(200ms);  // meanwhile the window drops its own reference
    // The number of finished runs picks the slot, 0 for the first reader and 1 for the second.
    int run = finishedRuns;
    referencesSeen[run] = args->socket.use_count();
    timeoutSeen = args->readTimeoutSeconds;
    ++finishedRuns;
}

TEST(StartThread, RunsWithItsOwnCopyAndJoinsThePreviousReader) {
    LoopbackConnection link;
    ReaderThreadArgs args;
    args.socket = link.socket;
    args.readTimeoutSeconds = 7;
    ReaderThread reader;
    finishedRuns = 0;
    ASSERT_EQ(reader.start_thread(recordRun, args), ReaderThread::kStarted);
    // The second reader gets a copy with no socket, so its use_count is 0.
    args.socket.reset();
    // Starting again joins the running reader first, so this returns only after the first run has
    // finished.
    ASSERT_EQ(reader.start_thread(recordRun, args), ReaderThread::kStarted);
    EXPECT_EQ(finishedRuns, 1);  // the first reader ended before the second began
    reader.join();
    EXPECT_EQ(finishedRuns, 2);
    EXPECT_EQ(referencesSeen[0], 2);  // the test's and the reader's own
    EXPECT_EQ(referencesSeen[1], 0);
    EXPECT_EQ(timeoutSeen, 7);
}

}  // namespace
