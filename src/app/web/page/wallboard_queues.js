// SPDX-License-Identifier: MIT
// ?view=queues: the queue panel's figures, large, in place of the rows. They come from
// /api/queues (the figures of the agents the board shows), read again every few seconds.
// Every text from the server goes in as textContent, never as markup.
"use strict";

(() => {
  if (new URLSearchParams(location.search).get("view") !== "queues") return;
  const READ_MS = 2000;
  const COLUMNS = [
    ["Queue", (q) => q.queue],
    ["Logged in", (q) => String(q.loggedIn)],
    ["Ready", (q) => String(q.ready)],
    ["On call", (q) => String(q.onCall)],
    ["After call", (q) => String(q.afterCall)],
    ["Not ready", (q) => String(q.notReady)],
    ["Longest ready", (q) => longest(q.longestReady)],
    ["Longest ACD", (q) => longest(q.longestAcd)],
  ];

  function duration(seconds) {
    const s = Math.max(0, Math.floor(seconds));
    const minutes = Math.floor(s / 60) % 60;
    const pad = (n) => String(n).padStart(2, "0");
    return `${Math.floor(s / 3600)}:${pad(minutes)}:${pad(s % 60)}`;
  }

  function longest(who) {
    return who ? `${who.agent} ${duration(who.seconds)}` : "";
  }

  function cell(tag, text) {
    const element = document.createElement(tag);
    element.textContent = text;
    return element;
  }

  function render(table, figures) {
    const head = document.createElement("tr");
    COLUMNS.forEach(([title]) => head.appendChild(cell("th", title)));
    const rows = [head];
    for (const queue of figures.queues) {
      const tr = document.createElement("tr");
      COLUMNS.forEach(([, text]) => tr.appendChild(cell("td", text(queue))));
      rows.push(tr);
    }
    table.replaceChildren(...rows);
  }

  async function read(table) {
    try {
      const answer = await fetch("/api/queues", { cache: "no-store" });
      if (answer.ok) render(table, await answer.json());
    } catch (error) {
      // The link state in the bar already says the board is out of reach; try again.
    }
    setTimeout(() => read(table), READ_MS);
  }

  document.addEventListener("DOMContentLoaded", () => {
    document.body.classList.add("queues-view");
    const table = document.createElement("table");
    table.id = "queues";
    table.setAttribute("aria-label", "queues");
    document.body.insertBefore(table, document.getElementById("blocks"));
    read(table);
  });
})();
