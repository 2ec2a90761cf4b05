// SPDX-License-Identifier: MIT
#include "simulator_process.h"

#include <chrono>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::chrono::seconds kListeningWait{10};
constexpr std::string_view kListeningPrefix = "listening 127.0.0.1:";

}  // namespace

bool SimulatorProcess::start(const std::vector<std::string>& arguments) {
    // "--port 0" goes first, letting the simulator take a free port, which it then reports.
    std::vector<std::string> words = {"--port", "0"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    port_ = 0;
    if (!child_.start(TAVREL_SIM_PATH, words)) return false;
    // A missing line becomes "" and so fails the prefix test.
    std::string line = child_.readLine(kListeningWait).value_or("");
    if (line.starts_with(kListeningPrefix)) {
        // atoi stops at the first non-digit; a line that does not parse gives 0, which is treated
        // as failure.
        port_ = std::atoi(line.c_str() + kListeningPrefix.size());
    }
    if (port_ > 0) return true;
    child_.kill();
    return false;
}
