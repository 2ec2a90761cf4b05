// SPDX-License-Identifier: MIT
#include "e2e_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// Width the label column is padded to through %-*s, so the values from printFigure and printInfo
// line up in one column.
constexpr int kLabelWidth = 52;

}  // namespace

int64_t monotonicNanos() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

double percentile(std::vector<double> samples, double share) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    // Nearest rank: with 10 samples, share 0.99 gives ceil(9.9) = 10 and so index 9, the largest;
    // share 0.5 gives ceil(5) = 5 and so index 4.
    const double position = std::ceil(share * static_cast<double>(samples.size()));
    // A share of 0 gives position 0 and so the smallest sample; the min below caps shares above 1
    // at the largest.
    const std::size_t index = position < 1 ? 0 : static_cast<std::size_t>(position) - 1;
    return samples[std::min(index, samples.size() - 1)];
}

void printFigure(const char* label, double value, const char* unit, Aim aim, double aimValue) {
    // Below is met only strictly under the aim, while AtLeast is met on equality too.
    const bool met = aim == Aim::Below ? value < aimValue : value >= aimValue;
    std::printf("%-*s %12.3f %-8s (aim %s %g %s: %s)\n", kLabelWidth, label, value, unit,
                aim == Aim::Below ? "<" : ">=", aimValue, unit, met ? "met" : "MISSED");
    // Flushed at once so each line reaches stdout even when it is buffered, as for a pipe or file.
    std::fflush(stdout);
}

void printInfo(const char* label, double value, const char* unit) {
    std::printf("%-*s %12.3f %s\n", kLabelWidth, label, value, unit);
    std::fflush(stdout);
}
