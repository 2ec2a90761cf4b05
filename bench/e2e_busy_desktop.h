// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <vector>

// A supervisor's PC is never idle. This pins the benchmark to one core and starts CPU-bound
// processes at normal priority on the same core, so that the window thread (with the reader
// and the sender) shares it with them: with two of them it gets about a fifth of the core.
// Made before any thread starts, since a thread takes the pinning of the one that starts it.
// The spinners are stopped by their process ids and reaped; should the benchmark die first,
// the kernel ends them.
class BusyDesktop {
  public:
    static constexpr int kSpinners = 2;

    // Takes "--busy" out of the arguments; true when it was there.
    static bool asked(int& argc, char** argv);

    BusyDesktop();
    ~BusyDesktop();
    BusyDesktop(const BusyDesktop&) = delete;
    BusyDesktop& operator=(const BusyDesktop&) = delete;

    // The core shared, or -1 when the pinning failed (the spinners then run anywhere).
    int core() const { return core_; }
    int spinners() const { return static_cast<int>(spinners_.size()); }

  private:
    int core_ = -1;
    std::vector<pid_t> spinners_;
};

// One line under the benchmark's title, so that a busy run's figures are not taken for an
// idle one's.
void printBusyDesktop(const BusyDesktop& busy);
