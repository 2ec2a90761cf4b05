// SPDX-License-Identifier: MIT
#include <cstdio>
#include <string>

#include "link/platform_socket.h"
#include "tavrel-sim/sim_options.h"
#include "tavrel-sim/sim_server.h"
#include "tavrel-sim/stop_request.h"

namespace {

std::atomic<bool> stopRequested{false};

}  // namespace

int main(int argc, char** argv) {
    SimOptions options;
    std::string error;
    // Help exits 0. An option or replay-file error exits 2, before any socket is touched. A socket
    // or listen failure exits 1. Otherwise the server's result is returned.
    switch (parseOptions(argc, argv, options, error)) {
        case ParseOutcome::Help:
            std::fputs(helpText(), stdout);
            return 0;
        case ParseOutcome::Error:
            std::fprintf(stderr, "tavrel-sim: %s\nTry tavrel-sim --help\n", error.c_str());
            return 2;
        case ParseOutcome::Run:
            break;
    }
    std::vector<ReplayLine> replay;
    if (!options.replayFile.empty() && !loadReplayFile(options.replayFile, replay, error)) {
        std::fprintf(stderr, "tavrel-sim: %s\n", error.c_str());
        return 2;
    }
    // The same flag is handed to installStopRequest and to the server, so both work on one atomic.
    installStopRequest(stopRequested);
    if (startSocketLibrary() != 0) {
        std::fprintf(stderr, "tavrel-sim: the socket library does not start\n");
        return 1;
    }
    SimServer server(options, std::move(replay), stopRequested);
    if (!server.listen(error)) {
        std::fprintf(stderr, "tavrel-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("listening %s:%u\n", options.host.c_str(), static_cast<unsigned>(server.port()));
    // Flushed so that a process reading stdout through a pipe sees the port at once, not when the
    // buffer fills.
    std::fflush(stdout);
    return server.serve();
}
