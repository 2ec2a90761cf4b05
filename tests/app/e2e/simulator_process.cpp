// SPDX-License-Identifier: MIT
#include "simulator_process.h"

#include <cstdlib>
#include <string_view>

namespace {

constexpr std::string_view kListeningPrefix = "listening 127.0.0.1:";

}  // namespace

SimulatorProcess::~SimulatorProcess() {
    kill();
}

bool SimulatorProcess::start(const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {TAVREL_SIM_PATH, "--port", "0"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    if (launch(words)) {
        std::string line = readListeningLine();
        if (line.starts_with(kListeningPrefix)) {
            port_ = std::atoi(line.c_str() + kListeningPrefix.size());
        }
    }
    if (port_ > 0) return true;
    kill();
    return false;
}
