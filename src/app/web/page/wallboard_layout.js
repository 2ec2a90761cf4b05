// SPDX-License-Identifier: MIT
// What each cell of the wallboard shows, and how the blocks and their columns share the
// screen. Ids, durations, extensions and extension states are never cut: where half the
// screen is too narrow for them and a readable name, the long extension states are
// abbreviated (a legend in the bar explains them), and where that is not enough either, one
// block takes the whole width.
"use strict";

window.Wallboard = window.Wallboard || {};

(() => {
  const COLUMN = {
    id: 0, name: 1, mode: 2, duration: 3, extension: 4, state: 5, queues: 6, calls: 7,
  };
  const BOARD_COLUMNS = 7;
  // Where they have to give way, the name keeps at least about eleven letters (a first name
  // and the start of the last), the mode three or four, a whole READY (its colour tells the rest)
  // and the queues their first queue.
  const NAME_LEAST_EM = 5;
  const MODE_LEAST_EM = 3.2;
  const ELLIPSIS = "\u2026";
  // The extension states the server names, shortened; the wallboard's legend explains them.
  const ABBREVIATIONS = new Map([
    ["UNAVAILABLE", "UNAV"], ["RINGING", "RING"], ["DIALING", "DIAL"], ["ACDCALL", "ACD"],
    ["unknown", "unkn"],
  ]);

  function pad2(value) {
    return String(value).padStart(2, "0");
  }

  // The board's own form: "     h:mm:ss" or " ddd hh:mm:ss", the first place "-" when the
  // clock went back or "!" in alarm, "#ERR" from 1000 days.
  function durationText(seconds, alarm) {
    const magnitude = Math.abs(Math.trunc(seconds));
    const days = Math.floor(magnitude / 86400);
    if (days >= 1000) return "#ERR";
    const rest = magnitude % 86400;
    const clock = String(Math.floor(rest / 3600)).padStart(2, " ") + ":" +
        pad2(Math.floor((rest % 3600) / 60)) + ":" + pad2(rest % 60);
    const text = days > 0 ? " " + String(days).padStart(3, " ") + " " + clock : "     " + clock;
    if (seconds < 0) return "-" + text.slice(1);
    return alarm ? "!" + text.slice(1) : text;
  }

  // The same, without the padding the board's fixed-width column needs: a wall screen's
  // column is narrow and the text is right-aligned anyway. The marker stays in front.
  function wallDuration(seconds, alarm) {
    const text = durationText(seconds, alarm);
    if (text === "#ERR" || text[0] === " ") return text.trim();
    return text[0] + " " + text.slice(1).trim();
  }

  // ?columns=calls with the board's record: each agent's calls today by id, shown in a last
  // column of its own; null while there is none.
  let callsToday = null;

  function showCallsToday(callsById) {
    callsToday = callsById;
  }

  function columnCount() {
    return callsToday === null ? BOARD_COLUMNS : BOARD_COLUMNS + 1;
  }

  // The columns' titles: the board's, and the calls' where they are shown.
  function titles(header) {
    return callsToday === null ? header : header.concat("Calls today");
  }

  // The text a cell shows at the board's time `now`.
  function cellText(row, column, now, abbreviate) {
    if (column === COLUMN.calls) return String(callsToday.get(row.t[COLUMN.id]) || 0);
    if (column === COLUMN.duration && row.start !== 0) return wallDuration(now - row.start, row.alarm);
    const text = row.t[column];
    return abbreviate && column === COLUMN.state ? ABBREVIATIONS.get(text) || text : text;
  }

  // "UNAV UNAVAILABLE · RING RINGING": the abbreviations among the rows, in the table's order.
  function legend(rows) {
    const states = new Set(rows.map((row) => row.t[COLUMN.state]));
    return [...ABBREVIATIONS].filter(([state]) => states.has(state))
      .map(([state, short]) => short + " " + state).join(" \u00b7 ");
  }

  const measured = new Map(); // text -> width in the rows' font, until the font changes

  // Widths as the page draws them, in an element of its own out of sight: a canvas may pick
  // another face than the page for the same font name.
  function textWidth(text) {
    let width = measured.get(text);
    if (width === undefined) {
      const probe = document.getElementById("measure");
      probe.textContent = text;
      width = probe.getBoundingClientRect().width;
      measured.set(text, width);
    }
    return width;
  }

  // The widest form of a duration: digits are as wide as each other in the fonts a wall
  // screen has, and with alarm limits any time may get the marker, so that the columns do not
  // move when an agent enters an alarm.
  function durationForm(text, alarms) {
    const form = text.replace(/[0-9]/g, "0");
    return alarms && /^[0-9]/.test(form) ? "! " + form : form;
  }

  // Each column's widest text among the rows, its padding included.
  function naturalWidths(rows, now, abbreviate, metrics) {
    const widths = new Array(columnCount()).fill(0);
    let firstQueue = 0;
    for (const row of rows) {
      for (let column = 0; column < widths.length; ++column) {
        const text = cellText(row, column, now, abbreviate);
        const key = column === COLUMN.duration ? durationForm(text, metrics.alarms) : text;
        widths[column] = Math.max(widths[column], textWidth(key));
      }
      firstQueue = Math.max(firstQueue, textWidth(row.t[COLUMN.queues].split(/[|,; ]/)[0]));
    }
    const natural = widths.map((width) => Math.ceil(width) + metrics.padding);
    const queuesLeast = Math.ceil(firstQueue + textWidth(ELLIPSIS)) + metrics.padding;
    return { natural, queuesLeast };
  }

  const GIVING = [COLUMN.name, COLUMN.mode, COLUMN.queues];

  // The columns' natural widths, and the least the name, the mode and the queues keep.
  function columnNeeds(rows, now, abbreviate, metrics) {
    const { natural, queuesLeast } = naturalWidths(rows, now, abbreviate, metrics);
    const least = natural.slice();
    least[COLUMN.name] = Math.min(natural[COLUMN.name], Math.ceil(NAME_LEAST_EM * metrics.em));
    least[COLUMN.mode] = Math.min(natural[COLUMN.mode], Math.ceil(MODE_LEAST_EM * metrics.em));
    least[COLUMN.queues] = Math.min(natural[COLUMN.queues], queuesLeast);
    return { natural, least };
  }

  function sum(widths) {
    return widths.reduce((total, width) => total + width, 0);
  }

  // The columns' widths in a block of `available` pixels (its spacing taken off), or null
  // where the whole texts and the least of the others do not fit. What is left goes to the
  // name, then the mode, then the queues, and the rest to every column alike.
  function fitColumns({ natural, least }, available) {
    const widths = least.slice();
    let spare = available - sum(widths);
    if (spare < 0) return null;
    for (const column of GIVING) {
      const given = Math.min(spare, natural[column] - widths[column]);
      widths[column] += given;
      spare -= given;
    }
    return widths.map((each, column) =>
      each + Math.floor(spare / widths.length) + (column < spare % widths.length ? 1 : 0));
  }

  // A screen too narrow for every plan: the name, the mode and the queues share what the
  // whole texts leave in proportion to their least, while that gives each an em or more;
  // past that (texts far longer than a board's) the widest columns but the name are cut to
  // one level, so that the short ones stay whole while a rare long text is cut.
  function squeezeColumns({ natural, least }, available, em) {
    const widths = natural.slice();
    const rest = available - sum(natural.filter((_, column) => !GIVING.includes(column)));
    if (rest >= GIVING.length * em) {
      const shares = sum(GIVING.map((column) => least[column]));
      for (const column of GIVING) widths[column] = Math.floor((rest * least[column]) / shares);
    } else {
      let excess = sum(widths) - available;
      const others = widths.filter((_, column) => column !== COLUMN.name);
      let level = Math.max(...others);
      while (excess > 0 && level > 0) {
        const above = others.filter((width) => width >= level).length;
        const next = Math.max(0, ...others.filter((width) => width < level));
        const step = Math.min(level - next, Math.ceil(excess / above));
        level -= step;
        excess -= step * above;
      }
      for (let column = 0; column < widths.length; ++column) {
        if (column !== COLUMN.name) widths[column] = Math.min(widths[column], level);
      }
    }
    widths[COLUMN.name] = 0;
    widths[COLUMN.name] = available - sum(widths);
    return widths;
  }

  // How the rows are shown: the number of blocks side by side, whether extension states are
  // abbreviated, the columns' widths and the width of a block. Two blocks with the states as
  // the server names them where they fit, then two with the abbreviations, then one across
  // the screen. `metrics`: em (the rows' font size), padding (a cell's, both sides), spacing
  // (between cells), blockGap (between blocks), all in pixels; alarms: whether alarm limits
  // are set.
  function plan(rows, now, areaWidth, metrics) {
    const spacing = (columnCount() + 1) * metrics.spacing; // a spacing either side of each column
    for (const blocks of [2, 1]) {
      const width = Math.floor((areaWidth - metrics.blockGap * (blocks - 1)) / blocks);
      for (const abbreviate of [false, true]) {
        const widths = fitColumns(columnNeeds(rows, now, abbreviate, metrics), width - spacing);
        if (widths) return { blocks, abbreviate, widths, width };
      }
    }
    const needs = columnNeeds(rows, now, true, metrics);
    const widths = squeezeColumns(needs, areaWidth - spacing, metrics.em);
    return { blocks: 1, abbreviate: true, widths, width: areaWidth };
  }

  function forgetWidths() {
    measured.clear();
  }

  Object.assign(window.Wallboard, {
    COLUMN, durationText, cellText, legend, plan, forgetWidths, showCallsToday, columnCount,
    titles,
  });
})();
