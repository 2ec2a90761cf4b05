// SPDX-License-Identifier: MIT
// ?columns=calls: a last column of the calls each agent took today (entries into ACD), from
// the board's record at /api/day, read again every 10 s: calls come minutes apart, and the
// whole day's figures are more than a row's worth to the board. A board without -history has
// no /api/day, and the page stays as it is without the query.
"use strict";

(() => {
  const asked = (new URLSearchParams(location.search).get("columns") || "").split(",");
  if (!asked.includes("calls")) return;
  const READ_MS = 10000;

  async function read() {
    try {
      const answer = await fetch("/api/day", { cache: "no-store" });
      if (answer.status === 404) {
        document.body.dataset.calls = "none";
        return;
      }
      if (answer.ok) {
        const day = await answer.json();
        window.Wallboard.showCallsToday(new Map(day.agents.map((agent) => [agent.id, agent.calls])));
        document.body.dataset.calls = "shown";
      }
    } catch (error) {
      // The link state in the bar already says the board is out of reach; try again.
    }
    setTimeout(read, READ_MS);
  }

  document.addEventListener("DOMContentLoaded", read);
})();
