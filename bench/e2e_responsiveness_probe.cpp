// SPDX-License-Identifier: MIT
#include "e2e_responsiveness_probe.h"

#include <QMetaObject>

#include "e2e_figures.h"

ResponsivenessProbe::ResponsivenessProbe(QObject& window, std::chrono::milliseconds interval)
    : thread_([this, &window, interval] {
          // Each pass posts one call, then sleeps, so calls go out every interval plus the time
          // taken to post.
          while (!stopping_.load()) {
              const int64_t posted = monotonicNanos();
              std::shared_ptr<std::vector<Sample>> samples = samples_;
              QMetaObject::invokeMethod(
                  &window,
                  [samples, posted] {
                      // Nanoseconds to milliseconds: a call that waited 2,500,000 ns records 2.5
                      // ms. It runs on the window thread only, so the vector needs no lock.
                      const double delay = static_cast<double>(monotonicNanos() - posted) * 1e-6;
                      samples->push_back({posted, delay});
                  },
                  Qt::QueuedConnection);
              std::this_thread::sleep_for(interval);
          }
      }) {}

ResponsivenessProbe::~ResponsivenessProbe() {
    stop();
}

void ResponsivenessProbe::stop() {
    // The loop sees the flag at its next check, so stop may wait up to one interval; a second call
    // finds the thread no longer joinable.
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
}

std::vector<double> ResponsivenessProbe::delaysMs(int64_t postedFrom, int64_t postedTo) const {
    std::vector<double> delays;
    for (const Sample& sample : *samples_) {
        // Both bounds count; calls posted in the span that have not yet run have no sample and are
        // left out.
        if (sample.posted >= postedFrom && sample.posted <= postedTo) {
            delays.push_back(sample.delayMs);
        }
    }
    return delays;
}
