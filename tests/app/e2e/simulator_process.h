// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <string>
#include <vector>

// The bundled Tavrel simulator as a child process, listening on 127.0.0.1 and a port of its
// own. Whatever way the test ends, the object stops the child by its process id and reaps it;
// on Linux a test process that dies without its destructors (a sanitizer's halt, a crash)
// takes the child along.
class SimulatorProcess {
  public:
    SimulatorProcess();
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    // Starts it with "--port 0" and `arguments`, and reads the port from the line it prints
    // once it listens. false, with the child stopped, when that line does not come.
    bool start(const std::vector<std::string>& arguments);
    int port() const { return port_; }

  private:
    // The first line of its standard output, without its line end; empty when none comes.
    QByteArray readFirstLine();
    void stop();

    QProcess child_;
    int port_ = 0;
};
