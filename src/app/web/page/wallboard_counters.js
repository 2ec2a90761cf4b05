// SPDX-License-Identifier: MIT
// The wallboard's state counters and totals, counted from the rows the page shows: they
// follow the page's own filters (and say which), and their longest times stand still with
// the page's clock while the link is down.
"use strict";

(() => {
  const { COLUMN, durationText } = window.Wallboard;
  const OTHER_MODES = 15; // the options file's state number for every mode it does not name

  // One chip per mode title among the rows, in the options file's order of states (titles of
  // other modes after them, alphabetically), so that a chip keeps its place as agents move.
  function chipsOf(rows, now, coloured) {
    const chips = new Map();
    for (const row of rows) {
      const title = row.t[COLUMN.mode];
      let chip = chips.get(title);
      if (!chip) {
        chip = { title, state: row.state || OTHER_MODES, count: 0, longest: 0,
          fore: coloured ? row.f[COLUMN.mode] : "", back: coloured ? row.b[COLUMN.mode] : "" };
        chips.set(title, chip);
      }
      ++chip.count;
      if (row.start !== 0) chip.longest = Math.max(chip.longest, now - row.start);
    }
    return [...chips.values()].sort((a, b) =>
      a.state - b.state || (a.title < b.title ? -1 : a.title > b.title ? 1 : 0));
  }

  function filterNote(view) {
    const parts = [];
    if (view.queue) parts.push("queue " + view.queue);
    if (view.hideLoggedOut) parts.push("logged out hidden");
    return parts.join(", ");
  }

  // The window's totals while the page shows what the window does; with a filter of its own,
  // the page's: `shown` the rows it shows, `inQueue` those its queue filter selects.
  function totalsText(shown, inQueue, boardTotals, view) {
    const note = filterNote(view);
    const totals = !note ? boardTotals : {
      visible: shown.length,
      all: inQueue.length,
      loggedOut: inQueue.filter((row) => row.out).length,
      inAlarm: boardTotals.inAlarm < 0 ? -1 : shown.filter((row) => row.alarm).length,
    };
    let text = "visible " + totals.visible + ", all " + totals.all + ", logged out " +
        totals.loggedOut;
    if (totals.inAlarm >= 0) text += ", in alarm " + totals.inAlarm;
    return note ? note + ": " + text : text;
  }

  // The chip's state number and count ride along for whoever checks the strip.
  function chipElement(text, chip) {
    const element = document.createElement("span");
    element.className = "chip";
    element.textContent = text;
    element.dataset.state = String(chip.state);
    element.dataset.count = String(chip.count);
    if (chip.fore) {
      element.style.color = chip.fore;
      element.style.backgroundColor = chip.back;
    }
    return element;
  }

  // The chips in the strip's lines; where they do not all fit, the last ones in the order
  // give way to one that counts them (the same ones every time for the same modes) and names
  // them in its tooltip.
  function renderChips(strip, chips) {
    const shown = chips.map((chip) => chipElement(chip.title + " " + chip.count + " \u00b7 " +
        durationText(chip.longest, false).trim(), chip));
    strip.replaceChildren(...shown);
    const hidden = [];
    while (strip.scrollHeight > strip.clientHeight + 1 && shown.length > 0) {
      shown.pop().remove();
      hidden.unshift(chips[shown.length]);
      const agents = hidden.reduce((sum, chip) => sum + chip.count, 0);
      const more = chipElement("+" + hidden.length + " more: " + agents, { state: 0, count: agents });
      more.classList.add("more");
      more.title = hidden.map((chip) => chip.title + " " + chip.count).join(", ");
      strip.querySelector(".more")?.remove();
      strip.appendChild(more);
    }
    strip.dataset.hidden = String(hidden.length);
  }

  window.Wallboard.counters = { chipsOf, totalsText, renderChips };
})();
