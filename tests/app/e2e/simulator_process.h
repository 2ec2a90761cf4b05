// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bundled Tavrel simulator as a child process, listening on 127.0.0.1 and a port of its
// own. Whatever way the test ends, the object stops the child by its process id and reaps it.
class SimulatorProcess {
  public:
    SimulatorProcess() = default;
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    // Starts it with "--port 0" and `arguments`, and reads the port from the line it prints
    // once it listens. false, with the child stopped, when that line does not come.
    bool start(const std::vector<std::string>& arguments);
    int port() const { return port_; }

  private:
    // The platform's side (simulator_process_posix.cpp or simulator_process_windows.cpp):
    // starts the child with `words` as its command line and standard output into a pipe.
    bool launch(std::vector<std::string>& words);
    std::string readListeningLine();
    void kill();

    // The child and the reading end of its standard output: a process id and a descriptor
    // on POSIX systems, two handles on Windows.
    std::intptr_t child_ = -1;
    std::intptr_t output_ = -1;
    int port_ = 0;
};
