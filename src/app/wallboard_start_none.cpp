// SPDX-License-Identifier: MIT
#include <cstdio>

#include "app/wallboard_start.h"

void startWallboard(QObject&, BoardCore& core, WallboardGrid&, const Clock&) {
    if (core.settings.webPort == 0) return;
    std::fprintf(stderr, "Wallboard not started: this build of the program has no web server\n");
}
