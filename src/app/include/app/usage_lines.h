// SPDX-License-Identifier: MIT
#pragma once

// The usage block of the About box, line by line, which `brevix --help` prints as well, so
// the two never tell different stories. `--help` follows it with the extension block, which
// the About box leaves out: its text is the program's original one. `depth` is how far the About
// box indents the line: 0 for a heading, 1 for what a heading explains, 2 for a note on those.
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

// Every switch and file line beyond the usage block, in the same form.
inline constexpr UsageLine kExtensionLines[] = {
    {"Extensions: [-fit] [-reconnect] [-sound] [-servertimes] [-tiles] [-history] [-web<port> "
     "[-webhost<address>] [-webtoken<token>]]",
     0},
    {"-fit = fit the grid to the window (also in the context menu)", 1},
    {"-reconnect = connect again by itself after a lost link or a refused registration", 1},
    {"-sound = ring the bell when an agent enters a duration alarm", 1},
    {"-servertimes = an agent first seen has been in its mode as long as the server says", 1},
    {"-tiles = every agent as a tile, filling the window as with -fit (also in the context menu)",
     1},
    {"-history = keep every change in BrevixHistory.sqlite and show the day's totals", 1},
    {"-web<port> = serve the board read-only to web browsers on this port (the wallboard)", 1},
    {"-webhost<address> = the wallboard's IPv4 address, 127.0.0.1 unless given", 1},
    {"-webtoken<token> = 16 or more characters a viewer gives once as ?token=", 1},
    {"needed when -webhost is not a 127.x.x.x address", 2},
    {"--help = print this text; --version = print the version", 1},
    {"In Brevix.ini:", 0},
    {"alarm=<state>:<seconds>;    an agent that long in the state is in alarm", 1},
    {"historydays=<days>;    how long -history keeps its record (35 unless given)", 1},
    {"shiftstart=<hh:mm>;    when the day's totals begin, local time (00:00 unless given)", 1},
    {"In the layout file BrevixTable.cfg, written by Save when in use:", 0},
    {"fitgrid=<0/1>;    the grid fitted to the window", 1},
    {"statecounters=<0/1>;    the state counters under the grid", 1},
    {"sortcolumn=<column>,<0 ascending/1 descending>;    the rows shown sorted", 1},
    {"view=tiles;    the agents shown as tiles", 1},
    {"queuepanel=1,<0 below/1 beside>,<column or -1>,<0 ascending/1 descending>;    the queue "
     "panel",
     1},
    {"chipfilter=<state>,<queue>;    only the agents behind a chosen count", 1},
};
