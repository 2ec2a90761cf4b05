// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

// Reads this process's resident memory (VmRSS) at a steady pace on a thread of its own and
// keeps the largest reading, so a run's peak can be told from what it leaves behind.
class MemoryWatch {
  public:
    explicit MemoryWatch(std::chrono::milliseconds interval);
    ~MemoryWatch();
    MemoryWatch(const MemoryWatch&) = delete;
    MemoryWatch& operator=(const MemoryWatch&) = delete;

    void stop();
    double peakMegabytes() const;

  private:
    std::atomic<int64_t> peakKilobytes_{0};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// This process's resident memory now, in MB.
double residentMegabytes();
