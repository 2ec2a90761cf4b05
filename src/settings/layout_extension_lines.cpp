// SPDX-License-Identifier: MIT
#include "settings/layout_extension_lines.h"

#include "settings/config_lines.h"

void LayoutExtensionLines::writeLines(std::FILE* out) const {
    const bool fitted = window_.isGridFitted();
    if (fitted) {
        std::fputs("\n# fit grid to window: fitgrid=<0/1>;\n", out);
        std::fputs("fitgrid=1;\n", out);
    }
    // A fitted grid shows the counters unless they were turned off, so either way says so.
    const bool counters = window_.areStateCountersShown();
    if (fitted || counters) {
        std::fputs("\n# state counters under the grid: statecounters=<0/1>;\n", out);
        std::fprintf(out, "statecounters=%d;\n", counters ? 1 : 0);
    }
    bool descending = false;
    const int32_t sortColumn = window_.shownSortColumn(descending);
    if (sortColumn >= 0) {
        std::fputs("\n# rows shown sorted: sortcolumn=<column>,<0 ascending/1 descending>;\n", out);
        std::fprintf(out, "sortcolumn=%d,%d;\n", static_cast<int>(sortColumn), descending ? 1 : 0);
    }
    for (int at = 0; at < hookCount_; ++at) hooks_[at]->writeLines(out);
}

void LayoutExtensionLines::addHook(LayoutFileHook& hook) {
    if (hookCount_ < kMaxHooks) hooks_[hookCount_++] = &hook;
}

bool LayoutExtensionLines::applyLine(const char* line) {
    long long values[2] = {};
    if (scanForm(line, "fitgrid=%lld;", &values[0]) == 1 && allFitInt32(values, 1)) {
        window_.setGridFitted(values[0] != 0);
        return true;
    }
    if (scanForm(line, "statecounters=%lld;", &values[0]) == 1 && allFitInt32(values, 1)) {
        window_.setStateCountersShown(values[0] != 0);
        return true;
    }
    if (scanForm(line, "sortcolumn=%lld,%lld;", &values[0], &values[1]) == 2 &&
        allFitInt32(values, 2)) {
        window_.setShownSort(static_cast<int32_t>(values[0]), values[1] != 0);
        return true;
    }
    for (int at = 0; at < hookCount_; ++at) {
        if (hooks_[at]->applyLine(line)) return true;
    }
    return false;
}
