// SPDX-License-Identifier: MIT
#include <cstdio>

#include "app/wallboard_start.h"

WallboardStart startWallboard(QObject&, const WallboardSources& sources) {
    // A port of 0 asks for no wallboard, so nothing is refused and nothing is printed.
    if (sources.settings.webPort == 0) return {};
    // Any port that is set is refused.
    WallboardStart start{true,
                         "Wallboard not started: this build of the program has no web server"};
    std::fprintf(stderr, "%s\n", start.line.c_str());
    return start;
}
