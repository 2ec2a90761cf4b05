// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "support/child_process.h"

// The bundled Tavrel simulator as a child process, listening on 127.0.0.1 and a port of its
// own. Whatever way the test ends, the object stops the child by its process id and reaps it.
class SimulatorProcess {
  public:
    // Starts it with "--port 0" and `arguments`, and reads the port from the line it prints
    // once it listens. false, with the child stopped, when that line does not come.
    bool start(const std::vector<std::string>& arguments);
    int port() const { return port_; }

  private:
    ChildProcess child_;
    int port_ = 0;
};
