// SPDX-License-Identifier: MIT
#include "tavrel-sim/sim_server.h"

#include <cstdio>

#include "link/platform_socket.h"
#include "tavrel-sim/sim_session.h"
#include "tavrel-sim/socket_io.h"
#include "tavrel-sim/traffic_generator.h"

namespace {

// Non-empty replay lines select a ReplaySource, which keeps a reference to them, so the vector
// must outlive the source. Otherwise a new TrafficGenerator is built from the same settings each
// time.
std::unique_ptr<MessageSource> makeSource(const SimOptions& options,
                                          const std::vector<ReplayLine>& replay) {
    if (!replay.empty()) return std::make_unique<ReplaySource>(replay);
    TrafficSettings settings;
    settings.agents = options.agents;
    settings.variant = options.variant;
    settings.rate = options.rate;
    settings.keepAliveChance = options.keepAliveChance;
    settings.unknownModeChance = options.unknownModeChance;
    // The cast drops the fraction, so 2.9 seconds becomes 2.
    settings.spreadStartSeconds = static_cast<int32_t>(options.spreadStartSeconds);
    return std::make_unique<TrafficGenerator>(settings);
}

}  // namespace

// Initializers run in member declaration order, and options_ comes before faults_. faults_
// therefore reads the moved-in options_, not the moved-from parameter.
SimServer::SimServer(SimOptions options, std::vector<ReplayLine> replay,
                     const std::atomic<bool>& stop)
    : options_(std::move(options)),
      replay_(std::move(replay)),
      stop_(stop),
      faults_(options_.faults, options_.variant),
      transmission_(std::make_unique<Transmission>()) {}

SimServer::~SimServer() {
    closeSocketHandle(listener_);
}

// The sent log is opened first, so a bad log path fails before any port is taken. With --port 0
// the system picks the port and localPortOf reports it; 0 from it is treated as failure.
bool SimServer::listen(std::string& error) {
    if (!options_.sentLogFile.empty() && !sentLog_.open(options_.sentLogFile, error)) return false;
    if (!openListener(options_.port, error)) return false;
    port_ = localPortOf(listener_);
    if (port_ != 0) return true;
    error = "cannot read the listening port: " + lastSocketErrorText();
    return false;
}

bool SimServer::openListener(uint16_t port, std::string& error) {
    uint32_t address = 0;
    if (!isLoopbackAddress(options_.host) || !parseIPv4(options_.host.c_str(), address)) {
        error = "only loopback addresses (127.x.x.x) are served, not " + options_.host;
        return false;
    }
    // A backlog of 4 pending connections, while connections are served one at a time.
    listener_ = listenOn(address, port, 4);
    if (listener_ != kNoSocketHandle) return true;
    error = "cannot listen on " + options_.host + ":" + std::to_string(port) + ": " +
            lastSocketErrorText();
    return false;
}

// While the listener is closed, connection attempts are refused. Reopening uses port_, the port
// actually bound, so even with --port 0 the client finds the server again at the same port.
bool SimServer::stayDown() {
    closeSocketHandle(listener_);
    listener_ = kNoSocketHandle;
    std::fprintf(stderr, "tavrel-sim: down for %g s\n", options_.downForSeconds);
    if (!pauseFor(std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::duration<double>(options_.downForSeconds)),
                  stop_)) {
        return false;
    }
    std::string error;
    if (openListener(port_, error)) return true;
    std::fprintf(stderr, "tavrel-sim: %s\n", error.c_str());
    return false;
}

// number counts from 1. With connections 0 the loop runs until acceptConnection returns no socket.
// No down time follows the last allowed connection.
int SimServer::serve() {
    for (int64_t number = 1; options_.connections == 0 || number <= options_.connections;
         ++number) {
        SocketHandle socket = acceptConnection(listener_, stop_);
        if (socket == kNoSocketHandle) break;
        serveConnection(socket, number);
        const bool last = options_.connections != 0 && number == options_.connections;
        if (options_.downForSeconds > 0 && !last && !stayDown()) break;
    }
    // Written once more at exit even when each connection already wrote it. A write failure at any
    // point makes the result 1, because finalStateFailed_ stays set.
    writeFinalState();
    return finalStateFailed_ ? 1 : 0;
}

void SimServer::serveConnection(SocketHandle socket, int64_t number) {
    std::fprintf(stderr, "tavrel-sim: connection %lld accepted\n", static_cast<long long>(number));
    // Fault counts start again, so after=N counts within each connection, while record_ and
    // sentLog_ carry on across connections.
    faults_.restart();
    SimSession session(socket, options_, sourceFor(), faults_, record_, sentLog_, *transmission_,
                       stop_);
    SessionSummary summary = session.run();
    // The record is on disk before the client sees the connection end.
    if (summary.registered) writeFinalState();
    closeSocketHandle(socket);
    std::fprintf(stderr, "tavrel-sim: connection %lld: %s, %lld messages sent, %s\n",
                 static_cast<long long>(number),
                 summary.registered ? "registered" : "not registered",
                 static_cast<long long>(summary.messagesSent), summary.ending);
}

MessageSource& SimServer::sourceFor() {
    // A new source for each connection restarts the traffic. With --restart-after the first source
    // is kept and continues where the last connection stopped.
    if (source_ == nullptr || options_.restartAfter == 0) source_ = makeSource(options_, replay_);
    return *source_;
}

bool SimServer::writeFinalState() {
    if (options_.finalStateFile.empty()) return true;
    std::string error;
    if (record_.writeTo(options_.finalStateFile, error)) return true;
    std::fprintf(stderr, "tavrel-sim: %s\n", error.c_str());
    finalStateFailed_ = true;
    return false;
}
