// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/recording_message_sink.h"

namespace {

// The only message box text the reader may show. read() checks every message box against it.
const std::string kTimerMessage = "State duration timer must be 1...60\nReset to 2";

// The defaults equal what read() gives with no switches, so each case only states the fields it
// changes. The defaulted == compares every field.
struct Outcome {
    std::string host = "10.77.0.15";
    int32_t port = 5139;
    int32_t refreshSeconds = 2;
    int32_t debug = 0;
    int32_t colors = 0;
    bool restore = false;
    int32_t fit = 0;
    int32_t reconnect = 0;
    int32_t sound = 0;
    int32_t serverTimes = 0;
    int32_t tiles = 0;
    int32_t history = 0;
    int32_t webPort = 0;
    std::string webHost;
    std::string webToken;
    int32_t webHostTooLong = 0;
    int32_t webTokenTooLong = 0;
    int timerMessages = 0;

    bool operator==(const Outcome&) const = default;
};

// Googletest calls this to print both Outcomes when a comparison fails.
void PrintTo(const Outcome& o, std::ostream* out) {
    *out << "host=" << o.host << " port=" << o.port << " refresh=" << o.refreshSeconds
         << " debug=" << o.debug << " colors=" << o.colors << " restore=" << o.restore
         << " fit=" << o.fit << " reconnect=" << o.reconnect << " sound=" << o.sound
         << " servertimes=" << o.serverTimes << " tiles=" << o.tiles << " history=" << o.history
         << " web=" << o.webPort << " webhost=" << o.webHost << " webtoken=" << o.webToken
         << " webhostTooLong=" << o.webHostTooLong << " webtokenTooLong=" << o.webTokenTooLong
         << " timerMessages=" << o.timerMessages;
}

// Runs the reader on settings that hold the start-up defaults, as the window's
// initialisation has them when it reads the command line.
Outcome read(std::vector<const char*> arguments, const char* programName = "brevix") {
    // The program name goes first, as argv[0]. The second case in the first test shows that
    // argv[0] is never read as a switch, even when it looks like one.
    arguments.insert(arguments.begin(), programName);
    BoardSettings settings;
    ExtensionSettings extensions;
    // The host is preset to the same value as Outcome's default, so a case without -host expects
    // it unchanged.
    settings.host.assign("10.77.0.15");
    RecordingMessageSink messages;
    Outcome outcome;
    // Restore is not written into either settings object. The reader reports it only through its
    // return value.
    outcome.restore = readCommandLine(static_cast<int>(arguments.size()), arguments.data(),
                                      settings, extensions, messages);
    outcome.host = settings.host.c_str();
    outcome.port = settings.port;
    outcome.refreshSeconds = settings.refreshSeconds;
    outcome.fit = extensions.fitGrid;
    outcome.reconnect = extensions.reconnect;
    outcome.sound = extensions.sound;
    outcome.serverTimes = extensions.serverTimes;
    outcome.tiles = extensions.tiles;
    outcome.history = extensions.history;
    outcome.debug = settings.debug;
    outcome.colors = settings.colors;
    outcome.webPort = extensions.webPort;
    outcome.webHost = extensions.webHost.c_str();
    outcome.webToken = extensions.webToken.c_str();
    outcome.webHostTooLong = extensions.webHostTooLong;
    outcome.webTokenTooLong = extensions.webTokenTooLong;
    // Each message box is counted and must be the timer text. Status lines and questions must stay
    // empty for every case.
    for (const std::string& text : messages.messageBoxes) {
        EXPECT_EQ(text, kTimerMessage);
        ++outcome.timerMessages;
    }
    EXPECT_TRUE(messages.statusHistory.empty());
    EXPECT_TRUE(messages.questions.empty());
    return outcome;
}

struct Case {
    std::vector<const char*> arguments;
    Outcome expected;
};

void expectAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        std::string trace;
        for (const char* argument : c.arguments) trace += std::string(argument) + " ";
        // The arguments, joined by spaces, label any failure so it is clear which case broke.
        SCOPED_TRACE(trace);
        EXPECT_EQ(read(c.arguments), c.expected);
    }
}

// Starts from the default Outcome and lets the lambda set only the fields a case expects to
// change. The auto parameter makes this a function template.
Outcome with(auto change) {
    Outcome outcome;
    change(outcome);
    return outcome;
}

TEST(CommandLine, NoArgumentsKeepTheDefaultsAndTheProgramNameIsNotASwitch) {
    EXPECT_EQ(read({}), Outcome{});
    EXPECT_EQ(read({}, "-debug"), Outcome{});
}

TEST(CommandLine, WallboardSwitchesAreToldApartByTheirLongerNamesFirst) {
    // The 127 t's after "-webtoken" fit. The 128th makes the token too long: its first 127 are
    // kept and the too-long flag is set. The host "127.000.000.0011" has 16 characters, so its
    // first 15 are kept with the flag.
    const std::string token127 = "-webtoken" + std::string(127, 't');
    const std::string token128 = token127 + "t";
    expectAll({
        {{"-web8080"}, with([](Outcome& o) { o.webPort = 8080; })},
        {{"-web"}, with([](Outcome& o) { o.webPort = -1; })},
        {{"-webhost192.168.1.20"}, with([](Outcome& o) { o.webHost = "192.168.1.20"; })},
        {{"-webtokenabcdefghijklmnop", "-web81"}, with([](Outcome& o) {
             o.webToken = "abcdefghijklmnop";
             o.webPort = 81;
         })},
        {{"-webx"}, with([](Outcome& o) { o.webPort = -1; })},
        // A port is digits only, 1 to 65535: anything else is a port the wallboard refuses.
        {{"-web18093abc"}, with([](Outcome& o) { o.webPort = -1; })},
        {{"-web0"}, with([](Outcome& o) { o.webPort = -1; })},
        {{"-web65536"}, with([](Outcome& o) { o.webPort = -1; })},
        {{"-web 8080"}, with([](Outcome& o) { o.webPort = -1; })},
        {{"-web65535"}, with([](Outcome& o) { o.webPort = 65535; })},
        // Longer than their capacity: kept as a flag that refuses the wallboard, not cut.
        {{token128.c_str()}, with([&](Outcome& o) {
             o.webToken = std::string(127, 't');
             o.webTokenTooLong = 1;
         })},
        {{token127.c_str()}, with([&](Outcome& o) { o.webToken = std::string(127, 't'); })},
        {{"-webhost127.000.000.0011"}, with([](Outcome& o) {
             o.webHost = "127.000.000.001";
             o.webHostTooLong = 1;
         })},
    });
}

// The host is everything after "-host" with no trimming, so a leading space stays. A bare "-host"
// empties it, and 40 characters are cut to the first 31.
TEST(CommandLine, HostTakesTheRestOfTheArgumentCutAt31) {
    const std::string forty(40, 'h');
    const std::string fortyArgument = "-host" + forty;
    expectAll({
        {{"-host127.0.0.1"}, with([](Outcome& o) { o.host = "127.0.0.1"; })},
        {{"-host"}, with([](Outcome& o) { o.host = ""; })},
        {{"-hostname.example"}, with([](Outcome& o) { o.host = "name.example"; })},
        {{fortyArgument.c_str()}, with([&](Outcome& o) { o.host = forty.substr(0, 31); })},
        {{"-host 127.0.0.1"}, with([](Outcome& o) { o.host = " 127.0.0.1"; })},
    });
}

// Leading spaces and a sign are accepted, and the digits stop at the first non-digit: "  +42x"
// gives 42. Text without digits gives 0, and 99999999999 is clamped to INT32_MAX. 70000 is kept
// even though it is outside the TCP range.
TEST(CommandLine, PortIsReadAsADecimalWithoutRangeCheck) {
    expectAll({
        {{"-port6001"}, with([](Outcome& o) { o.port = 6001; })},
        {{"-port70000"}, with([](Outcome& o) { o.port = 70000; })},
        {{"-portabc"}, with([](Outcome& o) { o.port = 0; })},
        {{"-port"}, with([](Outcome& o) { o.port = 0; })},
        {{"-port-5"}, with([](Outcome& o) { o.port = -5; })},
        {{"-port  +42x"}, with([](Outcome& o) { o.port = 42; })},
        {{"-port99999999999"}, with([](Outcome& o) { o.port = INT32_MAX; })},
    });
}

// Trailing text after the digits is ignored, so "5x" gives 5. A value of 0, 61, a negative number,
// text, nothing, or an overflow each shows one message and leaves 2. With three timers, the two
// bad ones give two messages and the last, 9, is kept.
TEST(CommandLine, TimerOutside1To60IsReportedOncePerArgumentAndReset) {
    expectAll({
        {{"-timer1"}, with([](Outcome& o) { o.refreshSeconds = 1; })},
        {{"-timer60"}, with([](Outcome& o) { o.refreshSeconds = 60; })},
        {{"-timer5x"}, with([](Outcome& o) { o.refreshSeconds = 5; })},
        {{"-timer0"}, with([](Outcome& o) { o.timerMessages = 1; })},
        {{"-timer61"}, with([](Outcome& o) { o.timerMessages = 1; })},
        {{"-timerabc"}, with([](Outcome& o) { o.timerMessages = 1; })},
        {{"-timer"}, with([](Outcome& o) { o.timerMessages = 1; })},
        {{"-timer-3"}, with([](Outcome& o) { o.timerMessages = 1; })},
        {{"-timer99999999999"}, with([](Outcome& o) { o.timerMessages = 1; })},
        {{"-timer0", "-timer61", "-timer9"}, with([](Outcome& o) {
             o.refreshSeconds = 9;
             o.timerMessages = 2;
         })},
    });
}

// Flag switches match only the whole argument, case-sensitively. Value switches match their prefix
// case-sensitively, and "--host" or "host" without the dash are ignored. Unknown arguments are
// skipped with no message.
TEST(CommandLine, FlagSwitchesMustBeTheWholeArgument) {
    expectAll({
        {{"-debug"}, with([](Outcome& o) { o.debug = 1; })},
        {{"-colors"}, with([](Outcome& o) { o.colors = 1; })},
        {{"-restore"}, with([](Outcome& o) { o.restore = true; })},
        {{"-fit"}, with([](Outcome& o) { o.fit = 1; })},
        {{"-reconnect"}, with([](Outcome& o) { o.reconnect = 1; })},
        {{"-sound"}, with([](Outcome& o) { o.sound = 1; })},
        {{"-servertimes"}, with([](Outcome& o) { o.serverTimes = 1; })},
        {{"-tiles"}, with([](Outcome& o) { o.tiles = 1; })},
        {{"-history"}, with([](Outcome& o) { o.history = 1; })},
        {{"-debugx", "-DEBUG",   "-colors1",    "-Colors",       "-restore ",  "-RESTORE",
          "debug",   "-fitx",    "-FIT",        "-reconnect1",   "-Reconnect", "-reconnec",
          "-sounds", "-SOUND",   "-servertime", "-servertimes1", "-tile",      "-TILES",
          "-tiles1", "-History", "-history1",   "-histor"},
         Outcome{}},
        {{"-Host1.2.3.4", "-PORT1", "-Timer0", "host1.2.3.4", "--host1.2.3.4"}, Outcome{}},
    });
}

// For "-timer5 -timer0", the 0 resets the refresh back to 2 and shows one message, so the 5 given
// earlier is lost.
TEST(CommandLine, SwitchesCombineAndTheLaterValueWins) {
    expectAll({
        {{"-host1.1.1.1", "-host2.2.2.2"}, with([](Outcome& o) { o.host = "2.2.2.2"; })},
        {{"-port1", "-port2"}, with([](Outcome& o) { o.port = 2; })},
        {{"-timer5", "-timer7"}, with([](Outcome& o) { o.refreshSeconds = 7; })},
        {{"-timer5", "-timer0"}, with([](Outcome& o) { o.timerMessages = 1; })},
        {{"-restore", "-debug", "-host127.0.0.1", "-port6001", "-timer9", "-colors"},
         with([](Outcome& o) {
             o.restore = true;
             o.debug = 1;
             o.host = "127.0.0.1";
             o.port = 6001;
             o.refreshSeconds = 9;
             o.colors = 1;
         })},
    });
}

}  // namespace
