// SPDX-License-Identifier: MIT
#include "settings/layout_extension_lines.h"

#include <cstring>
#include <initializer_list>

#include "settings/config_lines.h"

// Writes its own view lines first, then every hook's lines in the order `hooks_` holds them. Each
// line appears only when the window differs from its usual look, so a window in its usual look
// adds nothing to the file.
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
    // A negative column means the rows are in their own order, and no sort line is written.
    if (sortColumn >= 0) {
        std::fputs("\n# rows shown sorted: sortcolumn=<column>,<0 ascending/1 descending>;\n", out);
        std::fprintf(out, "sortcolumn=%d,%d;\n", static_cast<int>(sortColumn), descending ? 1 : 0);
    }
    if (window_.areTilesShown()) {
        std::fputs("\n# the agents shown as tiles: view=tiles;\n", out);
        std::fputs("view=tiles;\n", out);
    }
    for (const LayoutFileHook* hook : hooks_) hook->writeLines(out);
}

// Tries its own forms first, then each hook in turn, and stops at the first that reads the line.
// Returns false only when no form and no hook took it.
bool LayoutExtensionLines::applyLine(const char* line) {
    long long values[2] = {};
    // A value outside the int32 range makes the form count as unread, so the line falls through to
    // the later forms and the hooks.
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
    // The grid is the usual view; a file may still say so.
    for (const char* view : {"view=grid;", "view=tiles;"}) {
        // Only the start of the line is compared, so any text after the ';' is ignored. Index 5 is
        // the first letter after "view=": 't' in "view=tiles;" and 'g' in "view=grid;".
        if (std::strncmp(line, view, std::strlen(view)) != 0) continue;
        window_.setTilesShown(view[5] == 't');
        return true;
    }
    for (LayoutFileHook* hook : hooks_) {
        if (hook->applyLine(line)) return true;
    }
    return false;
}
