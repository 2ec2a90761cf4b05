// SPDX-License-Identifier: MIT
#include "link/socket_layer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

#include "link/loopback_connection.h"
#include "link/name_lookup.h"
#include "link/platform_socket.h"
#include "link/wire_protocol.h"
#include "support/running_under_wine.h"

namespace {

using namespace std::chrono_literals;

// Turns dotted text into the same address form getipaddress writes, so expected and actual values
// compare in the same byte order. It is used only with valid texts; a failed parse would leave 0.
uint32_t dotted(const char* text) {
    uint32_t address = 0;
    parseIPv4(text, address);
    return address;
}

// A dotted text of four numbers, each up to 255, is read directly and gives 0. A fifth number is
// ignored. Any number above 255, including an overlong one, gives 14.
TEST(GetIpAddress, DottedAddressesAndNames) {
    const struct {
        const char* host;
        LinkStatus status;
        const char* address;
    } cases[] = {
        {"127.0.0.1", 0, "127.0.0.1"},
        {"192.168.10.200", 0, "192.168.10.200"},  // read only, never connected to
        {"127.0.0.1.99", 0, "127.0.0.1"},         // five numbers: the first four
        {"0.0.0.0", 0, "0.0.0.0"},
        {"256.0.0.1", 14, nullptr},
        {"1.2.3.256", 14, nullptr},
        {"99999999999.1.1.1", 14, nullptr},
    };
    for (const auto& c : cases) {
        // A value no case expects, so a missing write shows. The address is checked only where the
        // status is 0.
        uint32_t address = 0xDEADBEEF;
        EXPECT_EQ(getipaddress(c.host, address), c.status) << c.host;
        if (c.address != nullptr) {
            EXPECT_EQ(address, dotted(c.address)) << c.host;
        }
    }
}

// Through the system's own look-up (only names in /etc/hosts, and numbers it reads itself).
TEST(GetIpAddress, NamesGoToTheSystemLookUp) {
    // Three numbers are not read as a dotted address here. The system look-up reads "127.0.1"
    // itself, with its last number filling the low bytes, giving 127.0.0.1.
    for (const char* host : {"127.0.1", "localhost"}) {  // three numbers go to it too
        uint32_t address = 0xDEADBEEF;
        EXPECT_EQ(getipaddress(host, address), 0) << host;
        EXPECT_EQ(address, dotted("127.0.0.1")) << host;
    }
}

// A look-up that takes as long as the test wants.
struct HeldLookUp {
    // The state is shared between the test and the thread running lookUp. It is static so that
    // lookUp can be passed as a plain function.
    static inline std::mutex mutex;
    static inline std::condition_variable changed;
    static inline bool released = false;
    static inline bool finished = false;

    // Blocks until the test releases it, then writes its answer and marks itself finished. It can
    // still be running after lookUpWithin has returned.
    static LinkStatus lookUp(const char*, uint32_t& address) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [] { return released; });
        address = dotted("127.0.0.9");
        finished = true;
        changed.notify_all();
        return kLinkOk;
    }
    // Lets the held look-up finish and waits for its write, so the check after it sees whether
    // that late write reached the caller's variable.
    static void releaseAndWaitForTheEnd() {
        std::unique_lock<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
        changed.wait(lock, [] { return finished; });
    }
};

// Knows only "localhost". Any other name gives kLinkNameNotResolved, which lookUpWithin passes
// back as 7.
LinkStatus lookUpLocalhostOnly(const char* name, uint32_t& address) {
    if (std::strcmp(name, "localhost") != 0) return kLinkNameNotResolved;
    address = dotted("127.0.0.1");
    return kLinkOk;
}

// An unresolved name and a look-up that outlasts its limit both give 7. In the time-out case, the
// caller's address stays untouched even after the held look-up later writes its answer.
TEST(GetIpAddress, NameLookUpIsBoundedInTime) {
    uint32_t address = 0xDEADBEEF;
    EXPECT_EQ(lookUpWithin(lookUpLocalhostOnly, "localhost", address, 5000), 0);
    EXPECT_EQ(address, dotted("127.0.0.1"));
    EXPECT_EQ(lookUpWithin(lookUpLocalhostOnly, "nowhere", address, 5000), 7);
    address = 0xDEADBEEF;
    EXPECT_EQ(lookUpWithin(HeldLookUp::lookUp, "slow", address, 100), 7);
    EXPECT_EQ(address, 0xDEADBEEF);  // a late answer is not taken
    HeldLookUp::releaseAndWaitForTheEnd();
    EXPECT_EQ(address, 0xDEADBEEF);
}

TEST(SocketLibrary, EachStartIsReleasedOnceAndTheLibraryStaysUsable) {
    // Windows Sockets counts its starts: one release too many would end it for everybody.
    for (int start = 0; start < 3; ++start) ASSERT_EQ(so_init(), 0);
    for (int start = 0; start < 3; ++start) so_release();
    // With starts and releases balanced, a new connection and a send must still work.
    LoopbackConnection link;
    EXPECT_EQ(link.connected, 0);
    EXPECT_EQ(socket_sendRegistration(link.socket.get()), 0);
}

// Each bad argument has its own code, and none creates a socket. Address 0 gives 14 even with port
// 0, so the address is checked before the port. A port outside 1..65535 gives 15, and a missing
// out-pointer gives 20.
TEST(ConnectToServer, RefusesBadArgumentsBeforeAnySocket) {
    std::shared_ptr<ConnectionSocket> socket;
    EXPECT_EQ(connect2server(0, 5139, &socket), 14);  // the address of "0.0.0.0"
    EXPECT_EQ(connect2server(0, 0, &socket), 14);
    EXPECT_EQ(connect2server(loopbackAddress(), 0, &socket), 15);
    EXPECT_EQ(connect2server(loopbackAddress(), 65536, &socket), 15);
    EXPECT_EQ(connect2server(loopbackAddress(), -1, &socket), 15);
    EXPECT_EQ(connect2server(loopbackAddress(), 5139, nullptr), 20);
    EXPECT_EQ(socket, nullptr);
}

TEST(ConnectToServer, RefusedConnectionIsThree) {
    int32_t port;
    {
        // The listener closes at the end of this block, so its port is known but no longer
        // listened on, and connecting is refused with 3.
        LoopbackListener closedAgain;
        port = closedAgain.port();
    }
    std::shared_ptr<ConnectionSocket> socket;
    EXPECT_EQ(connect2server(loopbackAddress(), port, &socket), 3);
    EXPECT_EQ(socket, nullptr);
}

// Up to three attempts are made against the full listener, each limited to 300, stopping at the
// first failure. The test passes only if some attempt fails with 3; if all three succeeded, last
// would stay 0.
TEST(ConnectToServer, AttemptThatNeverCompletesIsBoundedAndThree) {
    // A listener whose queue is full drops further connection requests, so the attempt
    // would otherwise hang for the system's whole retry time.
    LoopbackListener full(0);
    // The sockets are kept open in this vector so that attempts the listener accepts keep its
    // queue occupied.
    std::vector<std::shared_ptr<ConnectionSocket>> queued(3);
    LinkStatus last = 0;
    for (auto& socket : queued) {
        last = connect2server(loopbackAddress(), full.port(), &socket, 300);
        if (last != 0) break;
    }
    EXPECT_EQ(last, 3);
}

#ifndef _WIN32
// A vanished server is noticed by the probes: on, after 30 s idle, every 10 s, 3 times.
TEST(KeepAlive, ProbesASilentPeerWithinAboutAMinute) {
    SocketHandle socket = openStreamSocket();
    ASSERT_NE(socket, kNoSocketHandle);
    ASSERT_TRUE(enableKeepAlive(socket));
    // Reads one integer socket option back and expects the read itself to succeed.
    auto option = [socket](int level, int name) {
        int value = 0;
        socklen_t size = sizeof value;
        EXPECT_EQ(getsockopt(socket, level, name, &value, &size), 0);
        return value;
    };
    EXPECT_EQ(option(SOL_SOCKET, SO_KEEPALIVE), 1);
    EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPIDLE), kKeepAliveIdleSeconds);
    EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPINTVL), kKeepAliveIntervalSeconds);
    EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPCNT), kKeepAliveProbes);
    closeSocketHandle(socket);
}
#endif

// The fixture's own connection must report status 0, keep the client socket and have a server-side
// handle.
TEST(ConnectToServer, ConnectsAndStoresTheSocket) {
    LoopbackConnection link;
    ASSERT_EQ(link.connected, 0);
    EXPECT_NE(link.socket, nullptr);
    EXPECT_NE(link.peer, kNoSocketHandle);
}

// The frame is two 0xFF marker bytes, the four-digit length "0012" and the body "1002,2". Its
// length counts the 6 header bytes plus 6 body bytes. No unread bytes afterwards means only one
// frame was sent.
TEST(SendRegistration, SendsTheTwelveBytesOnce) {
    LoopbackConnection link;
    ASSERT_EQ(socket_sendRegistration(link.socket.get()), 0);
    char received[32] = {};
    ASSERT_TRUE(receiveExactly(link.peer, received, 12, 5000));
    EXPECT_EQ(std::string(received, 12), std::string("\xFF\xFF"
                                                     "00121002,2"));
    EXPECT_EQ(unreadByteCount(link.peer), 0);  // nothing more
}

// The 50 ms pause lets the peer's reset arrive before sending. Reaching the later checks at all
// shows the process was not ended by a signal. A closed socket and a null socket give the same 4.
TEST(SendRegistration, BrokenOrClosedConnectionIsFourWithoutSignal) {
    LoopbackConnection link;
    link.resetPeer();
    std::this_thread::sleep_for(50ms);
    // The second send on a reset connection is the one that would raise SIGPIPE.
    EXPECT_EQ(socket_sendRegistration(link.socket.get()), 4);
    EXPECT_EQ(socket_sendRegistration(link.socket.get()), 4);
    link.socket->close();
    EXPECT_EQ(socket_sendRegistration(link.socket.get()), 4);
    EXPECT_EQ(socket_sendRegistration(nullptr), 4);
}

// Maps one send result to a status. All 12 bytes give 0. A short or empty send gives 26. Three of
// the error codes give 4 (connection gone) and two give 25.
TEST(SendRegistration, ResultOfTheOneSend) {
    const struct {
        int64_t sent;
        int32_t socketError;
        LinkStatus status;
    } cases[] = {
        {12, 0, 0},     {11, 0, 26},    {0, 0, 26},      {-1, 10058, 4},
        {-1, 10054, 4}, {-1, 10057, 4}, {-1, 10035, 25}, {-1, 10055, 25},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(registrationSendResult(c.sent, c.socketError), c.status)
            << c.sent << "/" << c.socketError;
    }
}

// When openHandleCount can report (not negative), closing must free one handle at once. The second
// close and the later destruction of the socket object must not close the handle the next socket
// may have been given, so that socket must still answer as open.
TEST(ConnectionSocketClose, ReleasesAnUnusedSocketAtOnceAndNeverTwice) {
    LoopbackConnection link;
    const int before = openHandleCount();
    link.socket->close();
    if (before >= 0) {
        EXPECT_EQ(openHandleCount(), before - 1);
    }
    link.socket->close();
    // The freed number may go to the next socket; the first one's end must leave it alone.
    SocketHandle next = openStreamSocket();
    link.socket.reset();
    EXPECT_EQ(pendingSocketError(next), 0);  // still a socket of ours
    closeSocketHandle(next);
}

struct ReadOutcome {
    LinkStatus status;
    // Filled only for status 0, so a refused frame compares with an empty body.
    std::string body;  // as text, up to its first zero byte
    bool operator==(const ReadOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ReadOutcome& outcome) {
    return out << outcome.status << ":" << outcome.body.substr(0, 40);
}

// The buffer is prefilled with '#' so bytes socket_readMsg did not write are visible in the text.
// The text stops at the first zero byte, which is why a body containing a zero is cut.
ReadOutcome readOne(ConnectionSocket* socket, int32_t seconds = 1) {
    char body[kBodyBufferSize];
    std::memset(body, '#', sizeof body);
    LinkStatus status = socket_readMsg(socket, body, seconds);
    return {status, status == 0 ? std::string(body) : std::string()};
}

// Reads frames until the peer's close shows, while the peer sends `stream` in pieces of
// `pieceSize` bytes.
std::vector<ReadOutcome> readStreamInPieces(const std::string& stream, std::size_t pieceSize) {
    LoopbackConnection link;
    // The peer thread sends the stream in pieces with a short pause when it is split, then ends
    // sending, so the reader finally sees the close. The jthread joins before the function
    // returns.
    std::jthread peer([&] {
        for (std::size_t at = 0; at < stream.size(); at += pieceSize) {
            link.send(stream.substr(at, pieceSize));
            if (pieceSize < stream.size()) std::this_thread::sleep_for(100us);
        }
        endSending(link.peer);
    });
    std::vector<ReadOutcome> outcomes;
    // At most 20 reads. Statuses 0, 17 and 18 leave the stream in step, so reading goes on; any
    // other status, such as 27 at the close, stops it.
    for (int guard = 0; guard < 20; ++guard) {
        outcomes.push_back(readOne(link.socket.get()));
        if (outcomes.back().status != 0 && outcomes.back().status != 17 &&
            outcomes.back().status != 18) {
            break;
        }
    }
    return outcomes;
}

TEST(ReadMessage, FramesAndRefusedHeaders) {
    const std::string longest(kMaxBodyLength, 'q');
    const struct {
        const char* name;
        std::string stream;
        std::vector<ReadOutcome> outcomes;  // then the peer's close: 27
    } cases[] = {
        {"one frame", frame("1008,a"), {{0, "1008,a"}}},
        {"one-byte body",
         std::string("\xFF\xFF"
                     "00071"),
         {{0, "1"}}},
        {"zero byte cuts the text", frame(std::string("ab\0cd", 5)), {{0, "ab"}}},
        {"longest body", frame(longest), {{0, longest}}},
        {"wrong marker, next six bytes taken as a header",
         "XX0007" + frame("y"),
         {{18, ""}, {0, "y"}}},
        {"length 0006 takes no body bytes",
         std::string("\xFF\xFF"
                     "0006") +
             frame("z"),
         {{17, ""}, {0, "z"}}},
        {"length without digits",
         std::string("\xFF\xFF"
                     "ab12") +
             frame("z"),
         {{17, ""}, {0, "z"}}},
        {"oversized body drained, stream stays in step",
         frame(std::string(kMaxBodyLength + 1, 'o')) + frame(std::string(9993, 'p')) +
             frame("after"),
         {{17, ""}, {17, ""}, {0, "after"}}},
    };
    for (const auto& c : cases) {
        std::vector<ReadOutcome> expected = c.outcomes;
        expected.push_back({27, ""});
        EXPECT_EQ(readStreamInPieces(c.stream, c.stream.size()), expected) << c.name;
    }
}

// The stream yields six outcomes, ending with "last" and the close. Splitting it into pieces of 1,
// 2, 5, 7 or 1000 bytes cuts markers, lengths and bodies at many points. Each split must give the
// same outcomes, so the reader has to rebuild frames across receives.
TEST(ReadMessage, FrameInPiecesGivesWhatTheWholeFrameGives) {
    const std::string stream = frame("1003,ok") + "XX0007" + frame(std::string(5000, 'o')) +
                               frame(std::string("1008,x\0y", 8)) + frame("last");
    const std::vector<ReadOutcome> whole = readStreamInPieces(stream, stream.size());
    ASSERT_EQ(whole.size(), 6u);
    EXPECT_EQ(whole[0], (ReadOutcome{0, "1003,ok"}));
    EXPECT_EQ(whole[4], (ReadOutcome{0, "last"}));
    for (std::size_t pieceSize : {1u, 2u, 5u, 7u, 1000u}) {
        EXPECT_EQ(readStreamInPieces(stream, pieceSize), whole) << pieceSize;
    }
}

// A time-out (23) in the middle of a header or body keeps the bytes already read. "\xFF\xFF00"
// plus "10" makes length 0010, which is 6 header bytes plus 4 body bytes, so "ab" and "cd" join as
// "abcd".
TEST(ReadMessage, PauseLongerThanTheTimeOutResumesTheSameFrame) {
    LoopbackConnection link;
    link.send(
        "\xFF\xFF"
        "00");
    EXPECT_EQ(readOne(link.socket.get()), (ReadOutcome{23, ""}));  // mid-header
    link.send("10ab");
    EXPECT_EQ(readOne(link.socket.get()), (ReadOutcome{23, ""}));  // mid-body
    link.send("cd");
    EXPECT_EQ(readOne(link.socket.get()), (ReadOutcome{0, "abcd"}));
}

TEST(ReadMessage, QuietLineTimesOutAndWaitsOnlyWhenAsked) {
    LoopbackConnection link;
    EXPECT_EQ(socket_waitReadable(link.socket.get(), 1), 23);
    EXPECT_EQ(readOne(link.socket.get()), (ReadOutcome{23, ""}));
    link.send(frame("now"));
    EXPECT_EQ(socket_waitReadable(link.socket.get(), 1), 0);
    // The preceding wait has already seen the frame, so a read with 0 seconds returns it at once.
    EXPECT_EQ(readOne(link.socket.get(), 0), (ReadOutcome{0, "now"}));
}

// Frames that came in one receive wait in the reader's inbox: a wait for something to read
// finds them there at once, and each read takes the next without asking the connection.
TEST(ReadMessage, FramesReceivedTogetherAreReadableUntilTaken) {
    LoopbackConnection link;
    link.send(frame("first") + frame("second"));
    EXPECT_EQ(readOne(link.socket.get()), (ReadOutcome{0, "first"}));
    EXPECT_EQ(socket_waitReadable(link.socket.get(), 1), 0);
    EXPECT_EQ(readOne(link.socket.get()), (ReadOutcome{0, "second"}));
    // With both frames taken and nothing sent since, the wait times out again.
    EXPECT_EQ(socket_waitReadable(link.socket.get(), 1), 23);
}

// A peer's close gives 27 on every read, not only the first. Closing our own socket gives 4 for
// both reads and waits.
TEST(ReadMessage, ServerCloseIsTwentySevenWindowCloseIsFour) {
    LoopbackConnection server;
    server.closePeer();
    EXPECT_EQ(readOne(server.socket.get()), (ReadOutcome{27, ""}));
    EXPECT_EQ(readOne(server.socket.get()), (ReadOutcome{27, ""}));

    LoopbackConnection window;
    window.socket->close();
    window.socket->close();  // a second close does nothing
    EXPECT_EQ(readOne(window.socket.get()), (ReadOutcome{4, ""}));
    EXPECT_EQ(socket_waitReadable(window.socket.get(), 1), 4);
}

TEST(ReadMessage, WindowCloseWakesAWaitingReadWithFour) {
    LoopbackConnection link;
    LinkStatus status = -1;
    // The sleep gives the reader time to enter its 30 s wait before the close. The join returning
    // early shows the close woke it.
    std::jthread reader([&] { status = readOne(link.socket.get(), 30).status; });
    std::this_thread::sleep_for(100ms);
    link.socket->close();
    reader.join();
    EXPECT_EQ(status, 4);
}

// A single urgent byte makes both the wait and the read give 28. The flag stays after ordinary
// data arrives.
TEST(ReadMessage, UrgentDataIsAnExceptionalConditionNotSomethingToRead) {
    LoopbackConnection link;
    ASSERT_TRUE(sendUrgentByte(link.peer, 'u'));
    // Taken as readable, the receive would wait past the time-out for ordinary data.
    ASSERT_EQ(socket_waitReadable(link.socket.get(), 1), 28);
    EXPECT_EQ(readOne(link.socket.get(), 1), (ReadOutcome{28, ""}));
    link.send(frame("next"));  // still flagged: ordinary data does not make it readable
    EXPECT_EQ(socket_waitReadable(link.socket.get(), 1), 28);
}

TEST(ReadMessage, ResetByThePeerIsFour) {
    if (runningUnderWine()) GTEST_SKIP() << "Wine reports a reset as an orderly end (27)";
    LoopbackConnection link;
    link.resetPeer();
    EXPECT_EQ(readOne(link.socket.get()).status, 4);
}

// A null socket gives 20 for both calls, and a null body buffer gives 18.
TEST(ReadMessage, NoSocketOrNoBuffer) {
    LoopbackConnection link;
    char body[kBodyBufferSize];
    EXPECT_EQ(socket_readMsg(nullptr, body, 1), 20);
    EXPECT_EQ(socket_readMsg(link.socket.get(), nullptr, 1), 18);
    EXPECT_EQ(socket_waitReadable(nullptr, 1), 20);
}

}  // namespace
