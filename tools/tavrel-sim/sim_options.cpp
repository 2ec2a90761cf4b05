// SPDX-License-Identifier: MIT
#include "tavrel-sim/sim_options.h"

#include <string_view>

#include "link/platform_socket.h"
#include "tavrel-sim/number_text.h"

namespace {

using Handler = bool (*)(std::string_view value, SimOptions& options, std::string& error);

// One row of kOptions: the name as typed after "--", matched exactly, and the handler that checks
// the value and stores it in SimOptions.
struct OptionEntry {
    const char* name;
    Handler handler;  // null for --help
};

// Stores the message and returns false, so a handler can report and fail in one return statement.
bool fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

// The host is stored before it is checked. When the check fails, options.host holds the rejected
// text, but parseOptions then stops with Error.
bool setHost(std::string_view value, SimOptions& options, std::string& error) {
    options.host = value;
    if (isLoopbackAddress(options.host)) return true;
    return fail(error, "--host must be a loopback address (127.x.x.x), not '" + options.host + "'");
}

// Port 0 is accepted and leaves the choice of a free port to the system when listening. The range
// check makes the cast to uint16_t exact.
bool setPort(std::string_view value, SimOptions& options, std::string& error) {
    int64_t port = 0;
    if (!readWholeNumber(value, 0, 65535, port)) return fail(error, "--port must be 0..65535");
    options.port = static_cast<uint16_t>(port);
    return true;
}

// Splits at the first colon into a keyword and the text after it, which becomes registrationText.
// For example, "ok" gives Accept with empty text, "failed:busy" gives Refuse with "busy", and
// "invalid" gives Invalid with ",denied".
bool setRegistration(std::string_view value, SimOptions& options, std::string& error) {
    std::size_t colon = value.find(':');
    std::string_view word = value.substr(0, colon);
    options.registrationText =
        colon == std::string_view::npos ? std::string() : std::string(value.substr(colon + 1));
    // ok takes no text, so "ok:x" falls through to the error.
    if (word == "ok" && colon == std::string_view::npos) {
        options.registration = RegistrationAnswer::Accept;
    } else if (word == "failed") {
        options.registration = RegistrationAnswer::Refuse;
    } else if (word == "invalid") {
        options.registration = RegistrationAnswer::Invalid;
        // The default applies only when no colon was given at all, so "invalid:" keeps its empty
        // text and the reply is the bare code.
        if (colon == std::string_view::npos) options.registrationText = ",denied";
    } else {
        return fail(error, "--register must be ok, failed:<reason> or invalid[:<text>]");
    }
    return true;
}

// The range comes from kFewestAgents and kMostAgents, but the message spells their values out as
// text, so the two must be kept in step.
bool setAgents(std::string_view value, SimOptions& options, std::string& error) {
    int64_t agents = 0;
    if (!readWholeNumber(value, kFewestAgents, kMostAgents, agents)) {
        return fail(error, "--agents must be 1..450");
    }
    options.agents = static_cast<int>(agents);
    return true;
}

// "max" is stored as 0, the same value as --rate 0. Any other text must be a number in 0..1e6, and
// fractions are allowed: 0.5 means one message every two seconds.
bool setRate(std::string_view value, SimOptions& options, std::string& error) {
    if (value == "max") {
        options.rate = 0;
        return true;
    }
    if (readFraction(value, 0, 1e6, options.rate)) return true;
    return fail(error, "--rate must be 0..1000000 messages per second, or max");
}

// Accepts 0..INT64_MAX, with 0 meaning no limit.
bool setCount(std::string_view value, SimOptions& options, std::string& error) {
    if (readWholeNumber(value, 0, INT64_MAX, options.count)) return true;
    return fail(error, "--count must be a whole number of messages (0 = no limit)");
}

// Fractional seconds are allowed, for example 2.5, up to 1e7.
bool setDuration(std::string_view value, SimOptions& options, std::string& error) {
    if (readFraction(value, 0, 1e7, options.durationSeconds)) return true;
    return fail(error, "--duration must be a number of seconds (0 = no limit)");
}

// Only the exact lower-case words close and idle are accepted.
bool setAtEnd(std::string_view value, SimOptions& options, std::string& error) {
    if (value == "close") {
        options.atEnd = EndOfTraffic::Close;
    } else if (value == "idle") {
        options.atEnd = EndOfTraffic::Idle;
    } else {
        return fail(error, "--at-end must be close or idle");
    }
    return true;
}

// Read as a signed number in 0..INT64_MAX and then widened, so the stored seed is never above
// INT64_MAX. SimServer seeds both the generated traffic and the fault choices from it, so one
// variant repeats one run.
bool setVariant(std::string_view value, SimOptions& options, std::string& error) {
    int64_t variant = 0;
    if (!readWholeNumber(value, 0, INT64_MAX, variant)) {
        return fail(error, "--variant must be a whole number");
    }
    options.variant = static_cast<uint64_t>(variant);
    return true;
}

// A share in 0..1; 0.02 means about one message in fifty.
bool setKeepAlive(std::string_view value, SimOptions& options, std::string& error) {
    if (readFraction(value, 0, 1, options.keepAliveChance)) return true;
    return fail(error, "--keep-alive must be a probability 0..1");
}

// A share in 0..1 of mode changes, checked in the same way as --keep-alive.
bool setUnknownModes(std::string_view value, SimOptions& options, std::string& error) {
    if (readFraction(value, 0, 1, options.unknownModeChance)) return true;
    return fail(error, "--unknown-modes must be a probability 0..1");
}

// Up to one day in seconds; fractions pass this check.
bool setSpreadStart(std::string_view value, SimOptions& options, std::string& error) {
    if (readFraction(value, 0, 86400, options.spreadStartSeconds)) return true;
    return fail(error, "--spread-start must be 0..86400 seconds");
}

// Like setFinalState and setSentLog, this stores the path as given and never fails. An unreadable
// or unwritable path shows up only later, when the file is opened.
bool setReplay(std::string_view value, SimOptions& options, std::string&) {
    options.replayFile = value;
    return true;
}

bool setFinalState(std::string_view value, SimOptions& options, std::string&) {
    options.finalStateFile = value;
    return true;
}

bool setSentLog(std::string_view value, SimOptions& options, std::string&) {
    options.sentLogFile = value;
    return true;
}

// With N above 0, serve stops after the Nth accepted connection; with 0 it keeps accepting.
bool setConnections(std::string_view value, SimOptions& options, std::string& error) {
    if (readWholeNumber(value, 0, INT64_MAX, options.connections)) return true;
    return fail(error, "--connections must be a whole number (0 = no limit)");
}

// Counted per connection: with 100, each connection closes after 100 messages and the next one
// carries on from the same source.
bool setRestartAfter(std::string_view value, SimOptions& options, std::string& error) {
    if (readWholeNumber(value, 0, INT64_MAX, options.restartAfter)) return true;
    return fail(error, "--restart-after must be a whole number of messages (0 = never)");
}

// Fractional seconds up to an hour. SimServer skips this pause after the last allowed connection.
bool setDownFor(std::string_view value, SimOptions& options, std::string& error) {
    if (readFraction(value, 0, 3600, options.downForSeconds)) return true;
    return fail(error, "--down-for must be 0..3600 seconds");
}

// parseFaultRule's error is prefixed with the option and its value, for example "--fault split=x:
// ...". Each accepted --fault appends one rule, so repeated faults add up in the order given.
bool addFault(std::string_view value, SimOptions& options, std::string& error) {
    FaultRule rule;
    if (!parseFaultRule(std::string(value), rule, error)) {
        error = "--fault " + std::string(value) + ": " + error;
        return false;
    }
    options.faults.push_back(rule);
    return true;
}

// The table findOption searches, in order. Adding an option means adding a row here and a matching
// entry in helpText.
constexpr OptionEntry kOptions[] = {
    {"help", nullptr},
    {"host", setHost},
    {"port", setPort},
    {"register", setRegistration},
    {"agents", setAgents},
    {"rate", setRate},
    {"count", setCount},
    {"duration", setDuration},
    {"at-end", setAtEnd},
    {"variant", setVariant},
    {"keep-alive", setKeepAlive},
    {"unknown-modes", setUnknownModes},
    {"spread-start", setSpreadStart},
    {"replay", setReplay},
    {"final-state", setFinalState},
    {"sent-log", setSentLog},
    {"connections", setConnections},
    {"restart-after", setRestartAfter},
    {"down-for", setDownFor},
    {"fault", addFault},
};

// A linear, exact and case-sensitive match, so abbreviations are unknown options. Returns null
// when no row matches.
const OptionEntry* findOption(std::string_view name) {
    for (const OptionEntry& entry : kOptions) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

}  // namespace

// Any text that parseIPv4 does not take as an address is never treated as loopback.
bool isLoopbackAddress(const std::string& host) {
    uint32_t address = 0;
    if (!parseIPv4(host.c_str(), address)) return false;
    return (address & 0xFF) == 127;  // the first byte in network order
}

// Handlers run in argument order and write straight into options. A repeated option therefore
// overrides the earlier one, except --fault, which appends. Options not given keep whatever
// options already held.
ParseOutcome parseOptions(int argc, const char* const* argv, SimOptions& options,
                          std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view argument(argv[i]);
        // There are no positional arguments; any word without a leading "--" is an error.
        if (!argument.starts_with("--")) {
            error = "unexpected argument '" + std::string(argument) + "'";
            return ParseOutcome::Error;
        }
        // For "--rate=50", equals is 6 and the name is substr(2, 4), "rate". For "--rate", equals
        // is npos, npos - 2 still reaches past the end, and substr takes the rest, again "rate".
        std::size_t equals = argument.find('=');
        const OptionEntry* option = findOption(argument.substr(2, equals - 2));
        if (option == nullptr) {
            error = "unknown option '" + std::string(argument) + "'";
            return ParseOutcome::Error;
        }
        // --help ends parsing at once, even written as "--help=x". Arguments after it are neither
        // read nor checked.
        if (option->handler == nullptr) return ParseOutcome::Help;
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            error = "--" + std::string(option->name) + " needs a value";
            return ParseOutcome::Error;
        }
        // The first failing handler stops parsing, and its message is already in error.
        if (!option->handler(value, options, error)) return ParseOutcome::Error;
    }
    return ParseOutcome::Run;
}

// Returns a string literal with static storage, so the pointer stays valid for the whole run. It
// describes each option in kOptions together with its default.
const char* helpText() {
    return R"(tavrel-sim: a stand-in for the Tavrel statistics server, for demos and tests.

It listens on a loopback address, serves one connection after another, reads each
client's registration frame ("1002,2"), answers it with a 1003 reply and then sends
agent messages (1008) for a made-up call centre, or the messages of a replay file.
Once listening it prints one line on standard output: "listening <address>:<port>".
SIGINT or SIGTERM stops it cleanly. Values follow the option as the next argument or
after "=" (--rate 50, --rate=50).

Connection
  --host ADDR          loopback address to listen on, 127.x.x.x only (127.0.0.1)
  --port N             TCP port; 0 takes a free one, printed on the first line (0)
  --connections N      end after serving N connections; 0 = no limit (0)
  --register ANSWER    reply to the registration (ok):
                         ok                "1003,ok", then traffic
                         failed:REASON     "1003,failed,REASON", then close
                         invalid[:TEXT]    "1003" followed by TEXT (",denied"), then close
  --restart-after N    close each connection after N messages, as a server restart
                       does, and carry on with the same traffic on the next one; the
                       final-state record then spans all connections; 0 = never (0)
  --down-for S         after each connection has ended, refuse connections for S
                       seconds (the port is closed meanwhile), then listen again (0)

Traffic (each connection starts the same traffic afresh)
  --agents N           number of agents, 1..450 (50); every agent is reported once
                       first, then state changes follow
  --rate R             messages per second; 0 or "max" sends as fast as the socket
                       takes them (10)
  --count N            stop the traffic after N messages; 0 = no limit (0)
  --duration S         stop the traffic after S seconds; 0 = no limit (0)
  --at-end WHAT        after --count, --duration or the end of a replay file:
                       close the connection, or idle until the client goes (close)
  --variant N          number that selects one repeatable pseudo-random run (1)
  --keep-alive P       share of messages that are 1005 messages, 0..1 (0.02)
  --unknown-modes P    share of mode changes into a mode the board does not know (0.01)
  --spread-start S     agents start in their modes up to S seconds before the traffic,
                       spread evenly (each first message's second number says how long),
                       so a board taking those times shows long calls and breaks at
                       once; 0 = within a mode's usual time (0)
  --replay FILE        send the lines of FILE instead of generated traffic; each line
                       is "<delay-ms> <body>": wait delay-ms, then send body as it
                       stands; empty lines and lines starting with "#" are skipped

Faults (repeat --fault for several; they count the messages of each connection)
  --fault KIND[=VALUE],p=P        hit each message with probability P
  --fault KIND[=VALUE],after=N    hit the message after the first N, once
  KIND is one of
    split[=MS]         send the bytes in 2..4 pieces at random cut points, pausing up
                       to MS milliseconds between pieces (20)
    bad-marker         the frame starts with something other than 0xFF 0xFF
    bad-length[=XXXX]  the length field holds the four characters XXXX (0006),
                       e.g. 0003 or 00x9
    oversized[=LEN]    send an extra 1005 frame of LEN bytes, 4102..9999 (9999), whose
                       body does not fit a 4096-byte buffer
    garbage[=N]        send N random bytes before the frame, 1..4096 (16)
    silence=S          send nothing for S seconds before the message
    close              close the connection instead of sending the message
    bad-agent          after an agent message, send it again cut before its queues,
                       which the board refuses ("Invalid agentmsg format")
    unexpected         after the message, send a frame with the unknown code 1009

Record
  --final-state FILE   when a registered client's connection ends, and at exit, write
                       the last agent message that went out to it in a well-formed
                       frame, one line per agent id, in the order the ids first came
  --sent-log FILE      write every body that goes out whole to a registered client, as
                       it goes: "<milliseconds since 1970, UTC> <body>", one a line

  --help               show this text
)";
}
