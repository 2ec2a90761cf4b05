// SPDX-License-Identifier: MIT
// The wallboard page: a snapshot of the board when the socket opens, then its changes. Every
// text from the server goes in as textContent, never as markup. wallboard_layout.js (what the
// cells show, how wide the columns are) and wallboard_counters.js (the chips and totals) are
// loaded before it.
"use strict";

(() => {
  const { COLUMN, cellText, legend, plan, forgetWidths, columnCount, titles } = window.Wallboard;
  const { chipsOf, totalsText, renderChips } = window.Wallboard.counters;
  const ROWS_PER_BLOCK = 20;
  const BLOCK_GAP = 6; // as #blocks's gap in the style
  const PAGE_MS = 10000;
  const FIRST_RETRY_MS = 1000;
  const LAST_RETRY_MS = 30000;

  const params = new URLSearchParams(location.search);
  const view = {
    queue: params.get("queue") || "",
    hideLoggedOut: params.get("hideloggedout") === "1",
    sortByDuration: params.get("sort") === "duration",
    tiles: params.get("view") === "tiles",
  };

  const board = {
    header: [],
    rows: [], // by grid row; row 0 is the header
    totals: null,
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

  // The rows the queue filter selects, and of them those shown, in the page's order.
  function selectRows() {
    const inQueue = board.rows.slice(1).filter((row) =>
      row && row.t[COLUMN.queues].includes(view.queue));
    const shown = inQueue.filter((row) => !view.hideLoggedOut || !row.out);
    if (view.sortByDuration) shown.sort((a, b) => a.start - b.start);
    return { inQueue, shown };
  }

  function cell(tag, text) {
    const element = document.createElement(tag);
    element.textContent = text;
    return element;
  }

  function rowElement(row, now, abbreviate) {
    const tr = document.createElement("tr");
    if (row.alarm) tr.className = "alarm";
    for (let column = 0; column < columnCount(); ++column) {
      const td = cell("td", cellText(row, column, now, abbreviate));
      // The calls today in the id's colours.
      const coloured = column < row.f.length ? column : COLUMN.id;
      td.style.color = row.f[coloured];
      td.style.backgroundColor = row.b[coloured];
      if (column === COLUMN.duration) td.className = row.held ? "duration held" : "duration";
      if (column === COLUMN.calls) td.className = "count";
      tr.appendChild(td);
    }
    return tr;
  }

  function blockElement(rows, now, layout) {
    const table = document.createElement("table");
    table.style.width = layout.width + "px";
    const columns = document.createElement("colgroup");
    const head = document.createElement("tr");
    titles(board.header).forEach((title, column) => {
      const col = document.createElement("col");
      col.style.width = layout.widths[column] + "px";
      columns.appendChild(col);
      const th = head.appendChild(cell("th", title));
      if (column === COLUMN.duration) th.className = "duration";
      if (column === COLUMN.calls) th.className = "count";
    });
    table.appendChild(columns);
    table.appendChild(document.createElement("thead")).appendChild(head);
    const body = table.appendChild(document.createElement("tbody"));
    for (const row of rows) body.appendChild(rowElement(row, now, layout.abbreviate));
    return table;
  }

  function pixels(name) {
    return parseFloat(getComputedStyle(document.documentElement).getPropertyValue(name));
  }

  function renderCounters(inQueue, shown, now) {
    const strip = document.getElementById("chips");
    const totals = document.getElementById("totals");
    if (!board.totals) {
      strip.replaceChildren();
      totals.textContent = "";
      return;
    }
    renderChips(strip, chipsOf(shown, now, board.totals.coloured));
    totals.textContent = totalsText(shown, inQueue, board.totals, view);
  }

  // The page of tiles (?view=tiles); the number of pages.
  function renderTiles(blocks, shown, now) {
    blocks.classList.add("tiles");
    document.getElementById("legend").textContent = "";
    return window.Wallboard.tiles.renderTiles(blocks, shown, now, page, {
      letters: pixels("--letters"), padding: pixels("--padding"), gap: BLOCK_GAP,
    });
  }

  function render() {
    const { inQueue, shown } = selectRows();
    const now = boardNow();
    const blocks = document.getElementById("blocks");
    const pages = view.tiles ? renderTiles(blocks, shown, now) : renderRows(blocks, shown, now);
    if (page >= pages) page = 0;
    document.getElementById("link").textContent = board.link;
    document.body.classList.toggle("stale", board.stale);
    document.getElementById("page").textContent = pages > 1 ? (page + 1) + "/" + pages : "";
    document.body.dataset.shown = String(shown.length);
    document.body.dataset.page = String(page + 1);
    document.body.dataset.pages = String(pages);
    renderCounters(inQueue, shown, now);
  }

  // The rows in blocks of twenty; the number of pages.
  function renderRows(blocks, shown, now) {
    const layout = plan(shown, now, blocks.clientWidth, {
      em: pixels("--letters"), padding: 2 * pixels("--padding"), spacing: pixels("--spacing"),
      blockGap: BLOCK_GAP, alarms: board.totals !== null && board.totals.inAlarm >= 0,
    });
    const perPage = ROWS_PER_BLOCK * layout.blocks;
    const pages = Math.max(1, Math.ceil(shown.length / perPage));
    if (page >= pages) page = 0;
    blocks.replaceChildren();
    for (let block = 0; block < layout.blocks; ++block) {
      const first = page * perPage + block * ROWS_PER_BLOCK;
      blocks.appendChild(blockElement(shown.slice(first, first + ROWS_PER_BLOCK), now, layout));
    }
    document.body.classList.toggle("one-block", layout.blocks === 1);
    document.getElementById("legend").textContent = layout.abbreviate ? legend(shown) : "";
    document.body.dataset.blocks = String(layout.blocks);
    return pages;
  }

  function setPixels(name, value) {
    document.documentElement.style.setProperty(name, value + "px");
  }

  // The bar takes three lines (the link state and totals, then two for the chips); the rows
  // share the rest, with a header 0.6 of a row. Letters are 0.88 of a row; the gaps between
  // cells grow with them, so that columns stay apart on any screen. The cap height of the
  // rows' letters is left on the body for whoever checks that the page is readable from afar,
  // with the size it was fitted to.
  function fitToScreen() {
    const line = Math.round(window.innerHeight * 0.028);
    const bar = 3 * line;
    const row = Math.floor((window.innerHeight - bar) / (ROWS_PER_BLOCK + 0.6));
    const letters = row * 0.88;
    setPixels("--line", line);
    setPixels("--bar", bar);
    setPixels("--row", row);
    setPixels("--letters", letters);
    setPixels("--padding", Math.round(letters * 0.08));
    setPixels("--spacing", Math.max(2, Math.round(row * 0.08)));
    // What is left goes to the header, less the pixel the table's last line takes.
    setPixels("--head", window.innerHeight - bar - row * ROWS_PER_BLOCK - 1);
    const sample = document.createElement("td");
    const table = document.getElementById("blocks").appendChild(document.createElement("table"));
    table.appendChild(document.createElement("tr")).appendChild(sample);
    const style = getComputedStyle(sample);
    const context = document.createElement("canvas").getContext("2d");
    context.font = style.fontSize + " " + style.fontFamily;
    document.body.dataset.capHeight = context.measureText("H").actualBoundingBoxAscent.toFixed(1);
    document.body.dataset.fitTo = window.innerWidth + "x" + window.innerHeight;
    table.remove();
    forgetWidths();
  }

  function apply(message) {
    if (message.type === "snapshot") board.rows = [];
    for (const row of message.rows) {
      if (row.i === 0) board.header = row.t;
      else board.rows[row.i] = row;
    }
    board.rows.length = message.rowCount;
    board.totals = message.counters;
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
    forgetWidths();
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
