// SPDX-License-Identifier: MIT
#pragma once

// The usage block of the About box, line by line, which `brevix --help` prints as well, so
// the two never tell different stories. `depth` is how far the About box indents the line:
// 0 for a heading, 1 for what a heading explains, 2 for a note on those.
struct UsageLine {
    const char* text;
    int depth;
};

inline constexpr UsageLine kUsageLines[] = {
    {"Usage: Brevix [-debug] -host<host> -port<port> -timer<dur-timer> [-colors] [-restore]", 0},
    {"<host> = Tavrel host name or IP address", 1},
    {"<port> = Tavrel TCP/IP port number", 1},
    {"<dur-timer> = refresh agent state duration timer, 1...60 (sec)", 1},
    {"-colors = optional switch to enable agent/extension states coloring", 1},
    {"-debug = enable debugging log file; for development only", 1},
    {"-restore = restore previous saved table/window settings", 1},
    {"External configuration file: must be named Brevix.ini in working directory", 0},
    {"AUXn=<customized-title>;    where n=6...11", 1},
    {"extcolor=<state>:<RGB-forecolor>|<RGB-backcolor>;", 1},
    {"agentcolor=<state>:<RGB-forecolor>|<RGB-backcolor>;", 1},
    {"timethreshold=<state>:<fromVal>,<toVal>:<RGB-fcolor>|<RGB-bcolor>;", 1},
    {"<RGB> = <Red>,<Green>,<Blue>               ( 0...255)", 2},
    {"Refer to sample Brevix.ini for detail", 2},
};
