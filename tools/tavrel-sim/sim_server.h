// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/socket_handle.h"
#include "tavrel-sim/fault_injector.h"
#include "tavrel-sim/final_state_record.h"
#include "tavrel-sim/replay_source.h"
#include "tavrel-sim/sent_log.h"
#include "tavrel-sim/sim_options.h"

// Listens on a loopback address and serves one connection after another, each with the
// same traffic from its start (or, with --restart-after, the traffic going on where the last
// connection left it), until a stop is requested or the connection limit is reached.
class SimServer {
  public:
    SimServer(SimOptions options, std::vector<ReplayLine> replay, const std::atomic<bool>& stop);
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // Binds and listens, and starts the sent log; false with `error` set on failure.
    bool listen(std::string& error);
    // The bound port, valid after listen.
    uint16_t port() const { return port_; }
    // Serves until stopped; 0, or 1 when the final state could not be written.
    int serve();

  private:
    bool openListener(uint16_t port, std::string& error);
    // --down-for: the port refuses connections for a while. false when stopped meanwhile or
    // the port cannot be taken again.
    bool stayDown();
    MessageSource& sourceFor();
    void serveConnection(SocketHandle socket, int64_t number);
    bool writeFinalState();

    SimOptions options_;
    std::vector<ReplayLine> replay_;
    const std::atomic<bool>& stop_;
    SocketHandle listener_ = kNoSocketHandle;
    uint16_t port_ = 0;
    FaultInjector faults_;
    FinalStateRecord record_;
    SentLog sentLog_;
    std::unique_ptr<Transmission> transmission_;
    std::unique_ptr<MessageSource> source_;  // kept across connections with --restart-after
    bool finalStateFailed_ = false;
};
