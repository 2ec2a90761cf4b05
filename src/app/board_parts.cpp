// SPDX-License-Identifier: MIT
#include "app/board_parts.h"

// The parts are wired by reference, and link, counters, rows and alarms reach one shared table.
// Members are built in declaration order, whatever the order here.
BoardParts::BoardParts(const Window& window, const Clock& clock)
    : log(clock),
      table(scan, tables.auxTitles, settings, extensions, clock, window.messages, log),
      renderer(window.grid, settings, tables, clock),
      rows(window.grid, table, renderer, settings, window.queueFilter),
      counters(window.grid, table, rows, renderer, settings),
      link(settings, window.linkWindow, window.messages, table, rows, log),
      linkState(clock),
      alarms(tables.alarms, extensions, table, clock) {}
