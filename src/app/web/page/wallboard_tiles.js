// SPDX-License-Identifier: MIT
// The wallboard's tiles (?view=tiles): one tile per agent shown, in the page's order, with
// the name (or the id), the mode and the duration in the letters of the rows, which are read
// from 4 m. As many tiles as fit at that size make a page: every agent on one page where they
// fit, else pages that turn as the rows' do. The duration is never cut: a tile is at least as
// wide as the longest one; a long name or mode ends in an ellipsis.
"use strict";

window.Wallboard = window.Wallboard || {};

(() => {
  const { COLUMN, cellText } = window.Wallboard;
  const WIDEST_DURATION = "! 888 88:88:88";
  const LINES = 3;
  const LINE_HEIGHT = 1.1; // of the letters, as the tiles' style sets it
  let context = null;

  function textWidth(text, letters) {
    if (context === null) context = document.createElement("canvas").getContext("2d");
    const sample = getComputedStyle(document.getElementById("measure"));
    context.font = "bold " + letters + "px " + sample.fontFamily;
    return context.measureText(text).width;
  }

  // Columns and lines of tiles in the area, and a tile's size.
  function planTiles(area, letters, padding, gap) {
    const least = Math.ceil(textWidth(WIDEST_DURATION, letters) + 2 * padding + 2);
    const height = Math.ceil(LINES * LINE_HEIGHT * letters + 2 * padding);
    const columns = Math.max(1, Math.floor((area.width + gap) / (least + gap)));
    const lines = Math.max(1, Math.floor((area.height + gap) / (height + gap)));
    return { columns, lines, height, perPage: columns * lines };
  }

  function line(text, className) {
    const element = document.createElement("span");
    element.className = className;
    element.textContent = text;
    return element;
  }

  function tileElement(row, now) {
    const tile = document.createElement("div");
    tile.className = row.alarm ? "tile alarm" : "tile";
    tile.setAttribute("role", "listitem");
    tile.style.color = row.f[COLUMN.mode];
    tile.style.backgroundColor = row.b[COLUMN.mode];
    const name = row.t[COLUMN.name].trim() || row.t[COLUMN.id];
    const duration = line(cellText(row, COLUMN.duration, now, false),
                          row.held ? "duration held" : "duration");
    duration.style.color = row.f[COLUMN.duration];
    duration.style.backgroundColor = row.b[COLUMN.duration];
    tile.append(line(name, "name"), line(row.t[COLUMN.mode], "mode"), duration);
    tile.setAttribute("aria-label", [name, row.t[COLUMN.mode], duration.textContent,
                                     row.alarm ? "in alarm" : ""].filter(Boolean).join(", "));
    return tile;
  }

  // Draws page `page` of the shown rows as tiles into `area`; the number of pages.
  function renderTiles(area, shown, now, page, metrics) {
    const plan = planTiles({ width: area.clientWidth, height: area.clientHeight },
                           metrics.letters, metrics.padding, metrics.gap);
    area.style.setProperty("--tile-columns", String(plan.columns));
    area.style.setProperty("--tile-height", plan.height + "px");
    area.setAttribute("role", "list");
    area.setAttribute("aria-label", "agent tiles");
    const pages = Math.max(1, Math.ceil(shown.length / plan.perPage));
    const first = (page % pages) * plan.perPage;
    area.replaceChildren(...shown.slice(first, first + plan.perPage)
                                 .map((row) => tileElement(row, now)));
    return pages;
  }

  window.Wallboard.tiles = { renderTiles, planTiles };
})();
