// SPDX-License-Identifier: MIT
#include "e2e_busy_desktop.h"

#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

// The last core this process may run on: the first is where interrupts tend to land.
int lastAllowedCore() {
    // Scans from the highest index down. Returns -1 when the mask cannot be read or holds no core.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return -1;
    for (int core = CPU_SETSIZE - 1; core >= 0; --core)
        if (CPU_ISSET(core, &allowed)) return core;
    return -1;
}

// sched_setaffinity with 0 pins the calling thread, and children forked later inherit its mask.
bool pinTo(int core) {
    cpu_set_t only;
    CPU_ZERO(&only);
    CPU_SET(core, &only);
    return sched_setaffinity(0, sizeof only, &only) == 0;
}

[[noreturn]] void spin(pid_t parent) {
    // The kernel kills this child when the parent dies.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(0);  // the parent went before the line above took hold
    volatile unsigned long turns = 0;   // the loop's work, which the compiler must keep
    for (;;) turns = turns + 1U;
}

}  // namespace

// Removes every "--busy" and shifts the remaining arguments down while argv[0] stays. Writing
// nullptr at argv[argc] keeps the list terminated.
bool BusyDesktop::asked(int& argc, char** argv) {
    bool found = false;
    int kept = 1;
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--busy") == 0)
            found = true;
        else
            argv[kept++] = argv[index];
    }
    argc = kept;
    argv[argc] = nullptr;
    return found;
}

BusyDesktop::BusyDesktop() {
    const int core = lastAllowedCore();
    // core_ stays -1 unless the pinning succeeded.
    if (core >= 0 && pinTo(core)) core_ = core;
    const pid_t parent = getpid();
    for (int started = 0; started < kSpinners; ++started) {
        // The spinners are forked after the pinning, so they share its core. A failed fork returns
        // -1 and leaves out one spinner.
        const pid_t child = fork();
        if (child == 0) spin(parent);
        if (child > 0) spinners_.push_back(child);
    }
}

// waitpid reaps each killed spinner, so none is left as a zombie.
BusyDesktop::~BusyDesktop() {
    for (const pid_t spinner : spinners_) {
        kill(spinner, SIGKILL);
        waitpid(spinner, nullptr, 0);
    }
}

void printBusyDesktop(const BusyDesktop& busy) {
    if (busy.core() >= 0)
        std::printf("busy desktop, the core shared with %d CPU-bound processes\n", busy.spinners());
    else
        std::printf("busy desktop, %d CPU-bound processes (could not share one core)\n",
                    busy.spinners());
}
