// SPDX-License-Identifier: MIT
// The wallboard page: a snapshot of the board when the socket opens, then its changes. Every
// text from the server goes in as textContent, never as markup.
"use strict";

(() => {
  const ROWS_PER_BLOCK = 20;
  const BLOCKS = 2;
  const PAGE_MS = 10000;
  const DURATION_COLUMN = 3;
  const QUEUES_COLUMN = 6;
  const FIRST_RETRY_MS = 1000;
  const LAST_RETRY_MS = 30000;

  const params = new URLSearchParams(location.search);
  const view = {
    queue: params.get("queue") || "",
    hideLoggedOut: params.get("hideloggedout") === "1",
    sortByDuration: params.get("sort") === "duration",
  };

  const board = {
    header: [],
    rows: [], // by grid row; row 0 is the header
    counters: null,
    link: "CONNECTING",
    stale: false,
    clockOffset: 0, // the board's clock minus this one's, in seconds
    frozenAt: null, // the board's time when its rows went stale: durations stand still
  };
  let page = 0;
  let pageTurned = Date.now();
  let retryMs = FIRST_RETRY_MS;
  const decoder = new TextDecoder();

  function boardNow() {
    return board.frozenAt !== null ? board.frozenAt : Date.now() / 1000 + board.clockOffset;
  }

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

  function shownRows() {
    const rows = board.rows.slice(1).filter((row) =>
      row && (!view.hideLoggedOut || !row.out) && row.t[QUEUES_COLUMN].includes(view.queue));
    if (view.sortByDuration) rows.sort((a, b) => a.start - b.start);
    return rows;
  }

  function cell(tag, text) {
    const element = document.createElement(tag);
    element.textContent = text;
    return element;
  }

  function rowElement(row, now) {
    const tr = document.createElement("tr");
    if (row.alarm) tr.className = "alarm";
    for (let column = 0; column < row.t.length; ++column) {
      const duration = column === DURATION_COLUMN && row.start !== 0;
      const td = cell("td", duration ? durationText(now - row.start, row.alarm) : row.t[column]);
      td.style.color = row.f[column];
      td.style.backgroundColor = row.b[column];
      if (column === DURATION_COLUMN) td.className = row.held ? "duration held" : "duration";
      tr.appendChild(td);
    }
    return tr;
  }

  function blockElement(rows, now) {
    const table = document.createElement("table");
    const columns = document.createElement("colgroup");
    const head = document.createElement("tr");
    board.header.forEach((title, column) => {
      const col = document.createElement("col");
      col.className = "c" + column;
      columns.appendChild(col);
      head.appendChild(cell("th", title));
    });
    table.appendChild(columns);
    table.appendChild(document.createElement("thead")).appendChild(head);
    const body = table.appendChild(document.createElement("tbody"));
    for (const row of rows) body.appendChild(rowElement(row, now));
    return table;
  }

  function renderCounters() {
    const chips = document.getElementById("chips");
    chips.replaceChildren();
    const counters = board.counters;
    if (!counters) return;
    for (const chip of counters.chips) {
      const element = cell("span", chip.title + " " + chip.count + " \u00b7 " +
          durationText(chip.longest, false).trim());
      element.className = "chip";
      if (chip.fore) {
        element.style.color = chip.fore;
        element.style.backgroundColor = chip.back;
      }
      chips.appendChild(element);
    }
    let totals = "visible " + counters.visible + "  all " + counters.all +
        "  logged out " + counters.loggedOut;
    if (counters.inAlarm >= 0) totals += "  in alarm " + counters.inAlarm;
    document.getElementById("totals").textContent = totals;
  }

  function render() {
    const rows = shownRows();
    const perPage = ROWS_PER_BLOCK * BLOCKS;
    const pages = Math.max(1, Math.ceil(rows.length / perPage));
    if (page >= pages) page = 0;
    const now = boardNow();
    const blocks = document.getElementById("blocks");
    blocks.replaceChildren();
    for (let block = 0; block < BLOCKS; ++block) {
      const first = page * perPage + block * ROWS_PER_BLOCK;
      blocks.appendChild(blockElement(rows.slice(first, first + ROWS_PER_BLOCK), now));
    }
    document.getElementById("link").textContent = board.link;
    document.body.classList.toggle("stale", board.stale);
    document.getElementById("page").textContent = pages > 1 ? (page + 1) + "/" + pages : "";
    document.body.dataset.shown = String(rows.length);
    document.body.dataset.page = String(page + 1);
    document.body.dataset.pages = String(pages);
    renderCounters();
  }

  // The row height that fits a header and ROWS_PER_BLOCK rows under the bar; the letters'
  // cap height is left on the body for whoever checks the page is readable from afar.
  function fitToScreen() {
    const bar = Math.round(window.innerHeight * 0.06);
    const row = Math.floor((window.innerHeight - bar) / (ROWS_PER_BLOCK + 1));
    document.documentElement.style.setProperty("--bar", bar + "px");
    document.documentElement.style.setProperty("--row", row + "px");
    const style = getComputedStyle(document.querySelector("table") || document.body);
    const context = document.createElement("canvas").getContext("2d");
    context.font = style.fontSize + " " + style.fontFamily;
    document.body.dataset.capHeight = context.measureText("H").actualBoundingBoxAscent.toFixed(1);
  }

  function apply(message) {
    if (message.type === "snapshot") board.rows = [];
    for (const row of message.rows) {
      if (row.i === 0) board.header = row.t;
      else board.rows[row.i] = row;
    }
    board.rows.length = message.rowCount;
    board.counters = message.counters;
    board.link = message.link;
    board.clockOffset = message.now - Date.now() / 1000;
    if (message.stale && board.frozenAt === null) board.frozenAt = message.now;
    if (!message.stale) board.frozenAt = null;
    board.stale = message.stale;
    render();
  }

  function connect() {
    const scheme = location.protocol === "https:" ? "wss://" : "ws://";
    const socket = new WebSocket(scheme + location.host + "/live");
    socket.onopen = () => {
      retryMs = FIRST_RETRY_MS;
    };
    socket.binaryType = "arraybuffer";
    socket.onmessage = (event) => apply(JSON.parse(decoder.decode(event.data)));
    socket.onclose = () => {
      board.link = "WALLBOARD OFFLINE";
      board.stale = true;
      if (board.frozenAt === null) board.frozenAt = boardNow();
      render();
      setTimeout(connect, retryMs * (0.8 + Math.random() * 0.4));
      retryMs = Math.min(retryMs * 2, LAST_RETRY_MS);
    };
  }

  function everySecond() {
    if (Date.now() - pageTurned >= PAGE_MS) {
      page += 1;
      pageTurned = Date.now();
    }
    render();
  }

  window.addEventListener("resize", () => {
    fitToScreen();
    render();
  });
  render();
  fitToScreen();
  setInterval(everySecond, 1000);
  connect();
})();
