// SPDX-License-Identifier: MIT
#include "tavrel-sim/sim_session.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "tavrel-sim/socket_io.h"

namespace {

using Clock = std::chrono::steady_clock;

// Applies separately to receiving the header and to receiving the body of the registration frame.
constexpr std::chrono::milliseconds kRegistrationWait{10000};
// After a stall (a silence, a slow reader) the pace picks up from now instead of
// sending everything that fell behind at once.
constexpr std::chrono::milliseconds kLongestCatchUp{200};

// Anything other than Stopped or TimedOut, a failed send included, is reported as the client going
// away.
const char* ending(IoResult result) {
    switch (result) {
        case IoResult::Stopped:
            return "stopped";
        case IoResult::TimedOut:
            return "no registration in time";
        default:
            return "client went away";
    }
}

}  // namespace

SimSession::SimSession(SocketHandle socket, const SimOptions& options, MessageSource& source,
                       FaultInjector& faults, FinalStateRecord& record, SentLog& sentLog,
                       Transmission& transmission, const std::atomic<bool>& stop)
    : socket_(socket),
      options_(options),
      source_(source),
      faults_(faults),
      record_(record),
      sentLog_(sentLog),
      transmission_(transmission),
      stop_(stop) {}

// Traffic starts only after a registration frame was read and answered with acceptance. Every
// other path returns before any message is sent.
SessionSummary SimSession::run() {
    SessionSummary summary;
    if (!readRegistration(summary) || !answerRegistration(summary)) return summary;
    // A client that did not get in leaves the record of the last one that did alone. With
    // --restart-after the traffic goes on across connections, and so does the record.
    if (options_.restartAfter == 0) record_.clear();
    sendTraffic(summary);
    return summary;
}

// Reads exactly one header and checks it, checks the body length before reading into a buffer of
// kMaxBodyLength + 1 bytes, then compares the body byte for byte with the six bytes of "1002,2".
bool SimSession::readRegistration(SessionSummary& summary) {
    unsigned char header[kFrameHeaderSize];
    IoResult result = receiveExact(socket_, header, sizeof header, kRegistrationWait, stop_);
    if (result != IoResult::Done) {
        summary.ending = ending(result);
        return false;
    }
    std::size_t bodyLength = 0;
    // The length check keeps the following read inside body.
    if (checkFrameHeader(header, bodyLength) != 0 || bodyLength > kMaxBodyLength) {
        sendFrame("1003,failed,bad registration frame");
        summary.ending = "bad registration frame";
        return false;
    }
    unsigned char body[kMaxBodyLength + 1] = {};
    result = receiveExact(socket_, body, bodyLength, kRegistrationWait, stop_);
    if (result != IoResult::Done) {
        summary.ending = ending(result);
        return false;
    }
    static constexpr char kExpected[] = "1002,2";
    if (bodyLength != sizeof kExpected - 1 || std::memcmp(body, kExpected, bodyLength) != 0) {
        sendFrame("1003,failed,unexpected registration");
        summary.ending = "unexpected registration";
        return false;
    }
    return true;
}

// A size of 0 from buildFrame is treated as a failure, the same as a failed send.
bool SimSession::sendFrame(const char* body) {
    unsigned char frame[kMaxFrameSize];
    std::size_t size = buildFrame(body, std::strlen(body), frame, sizeof frame);
    return size > 0 && sendAll(socket_, frame, size, stop_) == IoResult::Done;
}

// Accept gives the code plus ",ok". Refuse with text busy gives the code plus ",failed,busy".
// Invalid with its default text gives the code plus ",denied". Only an accepted reply goes into
// the sent log.
bool SimSession::answerRegistration(SessionSummary& summary) {
    std::string reply = kCodeRegistrationReply;
    switch (options_.registration) {
        case RegistrationAnswer::Accept:
            reply += ",ok";
            break;
        case RegistrationAnswer::Refuse:
            reply += ",failed," + options_.registrationText;
            break;
        case RegistrationAnswer::Invalid:
            reply += options_.registrationText;
            break;
    }
    if (!sendFrame(reply.c_str())) {
        // The stop flag tells a stopping server apart from a client that disconnected.
        summary.ending = stop_.load() ? "stopped" : "client went away";
        return false;
    }
    summary.registered = options_.registration == RegistrationAnswer::Accept;
    if (summary.registered) sentLog_.note(reply.c_str());
    if (!summary.registered) summary.ending = "registration answered with a refusal";
    return summary.registered;
}

// The count is compared with the messages sent. The duration is measured on steady_clock from the
// start of the traffic, so wall clock changes do not affect it.
bool SimSession::trafficLimitReached(int64_t sent, Clock::time_point start) const {
    if (options_.count > 0 && sent >= options_.count) return true;
    return options_.durationSeconds > 0 &&
           Clock::now() - start >= std::chrono::duration<double>(options_.durationSeconds);
}

// Each message gets a due time: the previous due time plus the message's delay. For example, with
// 100 ms delays after a 5 s silence, due would lag 5 s behind; clamping it to now minus 200 ms
// lets about two messages go out without waiting before the pace resumes.
void SimSession::sendTraffic(SessionSummary& summary) {
    Clock::time_point start = Clock::now();
    Clock::time_point due = start;
    while (!trafficLimitReached(summary.messagesSent, start)) {
        // Checked before a message is taken, so the next connection begins with it.
        if (options_.restartAfter > 0 && summary.messagesSent >= options_.restartAfter) {
            summary.ending = "closed for a restart";
            return;
        }
        // A source that has run out, such as the end of a replay, leads to endTraffic just as a
        // reached limit does.
        if (!source_.next(body_)) break;
        due = std::max(due + body_.delay, Clock::now() - kLongestCatchUp);
        if (!pauseUntil(due, stop_)) {
            summary.ending = "stopped";
            return;
        }
        // The time may have run out during the wait.
        if (trafficLimitReached(summary.messagesSent, start)) break;
        if (!transmit(body_, summary)) return;
    }
    endTraffic(summary);
}

bool SimSession::transmit(const OutgoingBody& body, SessionSummary& summary) {
    // shape fills transmission_ with the bytes to send, split into pieces, along with the silence,
    // close and intact settings the chosen faults call for. false means the body could not be
    // framed.
    if (!faults_.shape(body.text, body.length, transmission_)) {
        summary.ending = "a message could not be framed";
        return false;
    }
    if (!pauseFor(std::chrono::seconds(transmission_.silenceSecondsBefore), stop_)) {
        summary.ending = "stopped";
        return false;
    }
    if (transmission_.closeInstead) {
        summary.ending = "closed on purpose";
        return false;
    }
    // Each piece is sent whole and then followed by its pause. A pause cut short by a stop is
    // reported as stopped even though the send itself succeeded.
    for (std::size_t i = 0; i < transmission_.pieceCount; ++i) {
        const TransmissionPiece& piece = transmission_.pieces[i];
        IoResult result = sendAll(socket_, transmission_.bytes + piece.offset, piece.size, stop_);
        if (result != IoResult::Done ||
            !pauseFor(std::chrono::milliseconds(piece.pauseMsAfter), stop_)) {
            summary.ending = ending(result == IoResult::Done ? IoResult::Stopped : result);
            return false;
        }
    }
    // Counted even when a fault mangled the frame, so count and restart limits go by messages
    // sent. Only an intact body is noted in the record and the sent log.
    ++summary.messagesSent;
    if (!transmission_.bodyIntact) return true;
    record_.note(body.text);
    sentLog_.note(body.text);
    return true;
}

// With close the session just returns, and serveConnection closes the socket. With idle it waits
// until the peer leaves or a stop is requested.
void SimSession::endTraffic(SessionSummary& summary) {
    if (options_.atEnd == EndOfTraffic::Close) {
        summary.ending = "traffic done, closed";
        return;
    }
    IoResult result = waitForPeerToLeave(socket_, stop_);
    summary.ending = result == IoResult::Stopped ? "stopped while idle" : "client left while idle";
}
