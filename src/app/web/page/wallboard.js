// SPDX-License-Identifier: MIT
// The wallboard page: a snapshot of the board when the socket opens, then its changes. Every
// text from the server goes in as textContent, never as markup.
"use strict";

(() => {
  const ROWS_PER_BLOCK = 20;
  const BLOCKS = 2;
  const BLOCK_GAP = 6; // as #blocks's gap in the style
  const PAGE_MS = 10000;
  const DURATION_COLUMN = 3;
  const QUEUES_COLUMN = 6;
  const NAME_COLUMN = 1;
  const MODE_COLUMN = 2;
  const STATE_COLUMN = 5;
  const CELL_PADDING = 8; // the cell's padding and a little air, in pixels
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

  // The same, without the padding the board's fixed-width column needs: a wall screen's
  // column is narrow and the text is right-aligned anyway. The marker stays in front.
  function wallDuration(seconds, alarm) {
    const text = durationText(seconds, alarm);
    if (text === "#ERR" || text[0] === " ") return text.trim();
    return text[0] + " " + text.slice(1).trim();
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
      const td = cell("td", duration ? wallDuration(now - row.start, row.alarm) : row.t[column]);
      td.style.color = row.f[column];
      td.style.backgroundColor = row.b[column];
      if (column === DURATION_COLUMN) td.className = row.held ? "duration held" : "duration";
      tr.appendChild(td);
    }
    return tr;
  }

  // Every column as wide as its widest text among the shown rows (all pages, so that the
  // columns stand still while the pages turn). Where the block is too narrow, columns give
  // way in this order, each down to a share of the block: the queues, the name, a long
  // extension state, a long mode title (its colour still tells it) and the name again; past
  // that the widest columns are cut to one level. The titles give way to the rows.
  const GIVE_WAY = [[QUEUES_COLUMN, 0.07], [NAME_COLUMN, 0.2], [STATE_COLUMN, 0.12],
    [MODE_COLUMN, 0.17], [NAME_COLUMN, 0.1]];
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

  function cellText(row, column, now) {
    return column === DURATION_COLUMN && row.start !== 0
      ? wallDuration(now - row.start, row.alarm) : row.t[column];
  }

  function columnWidths(rows, now, blockWidth) {
    const widths = board.header.map(() => 0);
    for (const row of rows) {
      for (let column = 0; column < row.t.length; ++column) {
        // Digits are as wide as each other in the fonts a wall screen has: durations are
        // measured once per form.
        const text = cellText(row, column, now);
        const key = column === DURATION_COLUMN ? text.replace(/[0-9]/g, "0") : text;
        widths[column] = Math.max(widths[column], textWidth(key));
      }
    }
    for (let column = 0; column < widths.length; ++column) {
      widths[column] = Math.ceil(widths[column]) + CELL_PADDING;
    }
    let excess = widths.reduce((sum, width) => sum + width, 0) - blockWidth;
    for (const [column, least] of GIVE_WAY) {
      if (excess <= 0) break;
      const given = Math.max(0, Math.min(excess, widths[column] - Math.floor(blockWidth * least)));
      widths[column] -= given;
      excess -= given;
    }
    levelWidest(widths, excess);
    widths[NAME_COLUMN] = 0;
    widths[NAME_COLUMN] = blockWidth - widths.reduce((sum, width) => sum + width, 0);
    return widths;
  }

  // Takes `excess` pixels from the widest columns but the name, bringing them down to one
  // level: the short ones (an id, a time) stay whole while a rare long text is cut.
  function levelWidest(widths, excess) {
    const others = widths.filter((_, column) => column !== NAME_COLUMN);
    let level = Math.max(...others);
    while (excess > 0 && level > 0) {
      const above = others.filter((width) => width >= level).length;
      const next = Math.max(0, ...others.filter((width) => width < level));
      const step = Math.min(level - next, Math.ceil(excess / above));
      level -= step;
      excess -= step * above;
    }
    for (let column = 0; column < widths.length; ++column) {
      if (column !== NAME_COLUMN) widths[column] = Math.min(widths[column], level);
    }
  }

  function blockElement(rows, now, widths) {
    const table = document.createElement("table");
    const columns = document.createElement("colgroup");
    const head = document.createElement("tr");
    board.header.forEach((title, column) => {
      const col = document.createElement("col");
      col.style.width = widths[column] + "px";
      columns.appendChild(col);
      const th = head.appendChild(cell("th", title));
      if (column === DURATION_COLUMN) th.className = "duration";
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
    const blockWidth = Math.floor((blocks.clientWidth - BLOCK_GAP * (BLOCKS - 1)) / BLOCKS);
    const widths = columnWidths(rows, now, blockWidth);
    blocks.replaceChildren();
    for (let block = 0; block < BLOCKS; ++block) {
      const first = page * perPage + block * ROWS_PER_BLOCK;
      blocks.appendChild(blockElement(rows.slice(first, first + ROWS_PER_BLOCK), now, widths));
    }
    document.getElementById("link").textContent = board.link;
    document.body.classList.toggle("stale", board.stale);
    document.getElementById("page").textContent = pages > 1 ? (page + 1) + "/" + pages : "";
    document.body.dataset.shown = String(rows.length);
    document.body.dataset.page = String(page + 1);
    document.body.dataset.pages = String(pages);
    renderCounters();
  }

  function setPixels(name, value) {
    document.documentElement.style.setProperty(name, value + "px");
  }

  // The row height that fits the header and ROWS_PER_BLOCK rows under the bar. The header is
  // 0.6 of a row. The cap height of the rows' letters is left on the body for whoever checks
  // that the page is readable from afar.
  function fitToScreen() {
    const bar = Math.round(window.innerHeight * 0.05);
    const row = Math.floor((window.innerHeight - bar) / (ROWS_PER_BLOCK + 0.6));
    setPixels("--bar", bar);
    setPixels("--row", row);
    // What is left goes to the header, less the pixel the table's last line takes.
    setPixels("--head", window.innerHeight - bar - row * ROWS_PER_BLOCK - 1);
    const sample = document.createElement("td");
    const table = document.getElementById("blocks").appendChild(document.createElement("table"));
    table.appendChild(document.createElement("tr")).appendChild(sample);
    const style = getComputedStyle(sample);
    const context = document.createElement("canvas").getContext("2d");
    context.font = style.fontSize + " " + style.fontFamily;
    document.body.dataset.capHeight = context.measureText("H").actualBoundingBoxAscent.toFixed(1);
    table.remove();
    measured.clear();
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

  // A face of the viewer's own may come in after the first measures.
  document.fonts.addEventListener("loadingdone", () => {
    measured.clear();
    render();
  });
  window.addEventListener("resize", () => {
    fitToScreen();
    render();
  });
  fitToScreen();
  render();
  setInterval(everySecond, 1000);
  connect();
})();
