// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_work_dir.h"

// The real program as the attacked board: started offscreen in a scratch directory with its
// wallboard on 127.0.0.1 and a port of its own (and a link to a port nothing answers), its
// standard error kept in a file. Stopped and reaped however the test ends.
class BoardProcess {
  public:
    explicit BoardProcess(std::vector<std::string> more = {});

    // Whether the wallboard answers connections.
    bool listening() const { return listening_; }
    std::uint16_t port() const { return port_; }
    // What the board holds in memory now, in kB (VmRSS).
    long residentKb() const;
    std::string errorOutput() const;

  private:
    TempWorkDir workDir_;
    ChildProcess process_;
    std::uint16_t port_ = 0;
    bool listening_ = false;
};
