// SPDX-License-Identifier: MIT
#include "e2e_memory_watch.h"

#include <unistd.h>

#include "e2e_proc_files.h"

namespace {

int64_t residentKilobytes() {
    return statusKilobytes(getpid(), "VmRSS");
}

}  // namespace

MemoryWatch::MemoryWatch(std::chrono::milliseconds interval)
    : thread_([this, interval] {
          while (!stopping_.load()) {
              const int64_t now = residentKilobytes();
              // Only this thread writes the peak, so the load, compare and store cannot lose a
              // higher reading.
              if (now > peakKilobytes_.load()) peakKilobytes_ = now;
              // Readings come only once an interval, so a peak shorter than that can be missed.
              std::this_thread::sleep_for(interval);
          }
      }) {}

MemoryWatch::~MemoryWatch() {
    stop();
}

void MemoryWatch::stop() {
    // stop can be called more than once: after the first join, joinable is false.
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
}

double MemoryWatch::peakMegabytes() const {
    return static_cast<double>(peakKilobytes_.load()) / 1024.0;
}

double residentMegabytes() {
    return static_cast<double>(residentKilobytes()) / 1024.0;
}
