// SPDX-License-Identifier: MIT
// The wallboard as a wall screen draws it: the board fed by the simulator's 400 agents (long
// names, several queues, every mode and extension state), the sample options file's colours
// and alarms, and Debian's Chromium at the screen sizes a wall has. Measured are the boxes the
// browser lays out, not the page's own idea of them.
#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "board/queue_names.h"
#include "headless_browser.h"
#include "simulated_board_test.h"

namespace {

constexpr int kAgents = 400;
constexpr std::pair<int, int> kWallScreens[] = {{1366, 768}, {1920, 1080}, {3840, 2160}};

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// What the page breaks of its promises, as a list of faults (at most 20), with the figures
// that make a page readable from afar. For every row: neighbouring cells keep apart, and so
// do the texts in them (by a fifth of the letters' size, measured where a cut text ends at
// its cell's padding); ids, durations, extensions and extension states are whole; a short
// extension state is one the legend explains; a name has room for about ten letters.
const QString kMeasure = QStringLiteral(R"JS((() => {
  const states = ["unknown", "UNAVAILABLE", "IDLE", "INUSE", "BUSY", "RINGING", "DIALING",
                  "ACDCALL", "HELD"];
  const legend = document.getElementById("legend")?.textContent ?? "";
  const faults = [];
  const range = document.createRange();
  const em = parseFloat(getComputedStyle(document.querySelector("tbody td")).fontSize);
  function visibleText(cell) {
    range.selectNodeContents(cell);
    const text = range.getBoundingClientRect();
    const box = cell.getBoundingClientRect();
    const style = getComputedStyle(cell);
    return { left: Math.max(text.left, box.left + parseFloat(style.paddingLeft)),
             right: Math.min(text.right, box.right - parseFloat(style.paddingRight)) };
  }
  let narrowestName = Infinity;
  for (const row of document.querySelectorAll("tbody tr")) {
    const cells = [...row.children];
    const id = cells[0].textContent;
    cells.forEach((cell, column) => {
      if ([0, 3, 4, 5].includes(column) &&
          (cell.scrollWidth > cell.clientWidth || cell.textContent.includes("\u2026")))
        faults.push(id + ": column " + column + " cut: " + cell.textContent);
      if (column === 0) return;
      const left = cells[column - 1].getBoundingClientRect();
      const right = cell.getBoundingClientRect();
      if (right.left - left.right < 2)
        faults.push(id + ": cells " + (column - 1) + " and " + column + " touch");
      const gap = visibleText(cell).left - visibleText(cells[column - 1]).right;
      if (cell.textContent && cells[column - 1].textContent && gap < 0.2 * em)
        faults.push(id + ": texts " + (column - 1) + " and " + column + " " + gap.toFixed(1) +
                    " px apart");
    });
    const state = cells[5].textContent;
    if (!states.includes(state) && !states.some((full) => legend.includes(state + " " + full)))
      faults.push(id + ": state " + state + " unexplained");
    narrowestName = Math.min(narrowestName, cells[1].clientWidth / em);
  }
  for (const table of document.querySelectorAll("#blocks table")) {
    const box = table.getBoundingClientRect();
    if (box.right > innerWidth || box.bottom > innerHeight) faults.push("a block off screen");
  }
  return { faults: faults.slice(0, 20), rows: document.querySelectorAll("tbody tr").length,
           narrowestName, capHeight: Number(document.body.dataset.capHeight) };
})())JS");

// The chips: in the options file's order of states, each whole within the bar, and those
// that did not fit counted by the last one, so that they add up to the visible agents.
const QString kChips = QStringLiteral(R"JS((() => {
  const strip = document.getElementById("chips");
  const chips = [...strip.children];
  const states = chips.filter((chip) => !chip.classList.contains("more"))
                      .map((chip) => Number(chip.dataset.state));
  const bar = strip.getBoundingClientRect();
  return {
    ordered: states.every((state, at) => at === 0 || states[at - 1] <= state),
    inside: chips.every((chip) => { const box = chip.getBoundingClientRect();
                                    return box.bottom <= bar.bottom && box.right <= innerWidth; }),
    counted: chips.reduce((sum, chip) => sum + Number(chip.dataset.count), 0),
    visible: Number(/visible (\d+)/.exec(document.getElementById("totals").textContent)[1]),
    hidden: Number(strip.dataset.hidden),
  };
})())JS");

// The tiles (?view=tiles): each within the screen and apart from its neighbours, its lines
// apart, its duration whole, its name and mode whole or ending in an ellipsis.
const QString kMeasureTiles = QStringLiteral(R"JS((() => {
  const faults = [];
  const range = document.createRange();
  const tiles = [...document.querySelectorAll("#blocks .tile")];
  const boxes = tiles.map((tile) => tile.getBoundingClientRect());
  boxes.forEach((box, at) => {
    const name = tiles[at].children[0].textContent;
    if (box.right > innerWidth || box.bottom > innerHeight) faults.push(name + ": off screen");
    const next = boxes[at + 1];
    if (next && next.top === box.top && next.left - box.right < 2)
      faults.push(name + ": touches the next tile");
    const lines = [...tiles[at].children];
    const padding = parseFloat(getComputedStyle(tiles[at]).paddingRight);
    lines.forEach((line, index) => {
      range.selectNodeContents(line);
      const text = range.getBoundingClientRect();
      const cut = line.scrollWidth > line.clientWidth + 0.5;
      if (line.classList.contains("duration") && (cut || text.right > box.right - padding + 0.5))
        faults.push(name + ": duration cut: " + line.textContent);
      if (index > 0 && line.getBoundingClientRect().top <
                           lines[index - 1].getBoundingClientRect().bottom - 0.5)
        faults.push(name + ": lines overlap");
      if (text.bottom > box.bottom + 0.5) faults.push(name + ": a line below the tile");
    });
  });
  return { faults: faults.slice(0, 20), tiles: tiles.length,
           pages: Number(document.body.dataset.pages),
           capHeight: Number(document.body.dataset.capHeight) };
})())JS");

// The queues (?view=queues): every queue's row on the screen, its cells apart from their
// neighbours and every text in them whole (a queue's name, its counts, the longest waits).
const QString kMeasureQueues = QStringLiteral(R"JS((() => {
  const faults = [];
  const rows = [...document.querySelectorAll("#queues tr")];
  for (const row of rows) {
    const cells = [...row.children];
    const queue = cells[0].textContent;
    cells.forEach((cell, column) => {
      const box = cell.getBoundingClientRect();
      if (box.right > innerWidth || box.bottom > innerHeight)
        faults.push(queue + ": column " + column + " off screen");
      if (cell.scrollWidth > cell.clientWidth || cell.textContent.includes("\u2026"))
        faults.push(queue + ": column " + column + " cut: " + cell.textContent);
      if (column > 0 && box.left - cells[column - 1].getBoundingClientRect().right < 2)
        faults.push(queue + ": cells " + (column - 1) + " and " + column + " touch");
    });
  }
  const figure = document.querySelector("#queues td");
  return { faults: faults.slice(0, 20), queues: rows.length - 1,
           letters: figure ? parseFloat(getComputedStyle(figure).fontSize) : 0 };
})())JS");

class WallboardGeometryTest : public SimulatedBoardTest {
  protected:
    void SetUp() override {
        if (!HeadlessBrowser::installed()) GTEST_SKIP() << "no " << HeadlessBrowser::kPath;
        std::filesystem::copy_file(BREVIX_SAMPLE_OPTIONS, workDir.path() / "Brevix.ini");
        startSimulator({"--agents", std::to_string(kAgents), "--rate", "100"});
        webPort = freePort();
        web = "-web" + std::to_string(webPort);
        startBoard({web.c_str()});
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return window->core().parts().table.count() == kAgents; }, 30000));
    }

    // Opens the wallboard with `query` and waits until its page holds every agent.
    bool openWithEveryAgent(HeadlessBrowser& browser, const QString& query) {
        if (!browser.open(QStringLiteral("http://127.0.0.1:%1/%2").arg(webPort).arg(query)))
            return false;
        return QTest::qWaitFor(
            [&] { return browser.evaluate("document.body.dataset.shown").toString() == "400"; },
            15000);
    }

    // Resizes the page and waits until it has fitted itself to the new size (its rows are
    // drawn in the same turn).
    bool showAt(HeadlessBrowser& browser, int width, int height) {
        if (!browser.resize(width, height)) return false;
        const QString laidOut =
            QStringLiteral("document.body.dataset.fitTo === '%1x%2'").arg(width).arg(height);
        return QTest::qWaitFor([&] { return browser.evaluate(laidOut).toBool(); }, 10000);
    }

    quint16 webPort = 0;
    std::string web;
};

TEST_F(WallboardGeometryTest, ColumnsKeepApartAndPromisedTextsStayWholeOnEveryWallScreen) {
    HeadlessBrowser browser(workDir.path() / "profile");
    ASSERT_TRUE(openWithEveryAgent(browser, QString())) << "Chromium did not show every agent";

    for (const auto& [width, height] : kWallScreens) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        ASSERT_TRUE(showAt(browser, width, height));
        const QJsonObject page = browser.evaluate(kMeasure).toObject();
        EXPECT_EQ(page["rows"].toInt(), 40) << "two blocks of 20 rows";
        for (const QJsonValue& fault : page["faults"].toArray())
            ADD_FAILURE() << fault.toString().toStdString();
        EXPECT_GE(page["narrowestName"].toDouble(), 4.5) << "names narrower than ten letters";
        EXPECT_GE(page["capHeight"].toDouble(), 0.027 * height) << "letters too small for 4 m";

        const QJsonObject chips = browser.evaluate(kChips).toObject();
        EXPECT_TRUE(chips["ordered"].toBool());
        EXPECT_TRUE(chips["inside"].toBool());
        EXPECT_EQ(chips["counted"].toInt(), chips["visible"].toInt());
    }

    // A screen too narrow for every chip: the last ones in the order give way to a count.
    ASSERT_TRUE(showAt(browser, 900, 1080));
    const QJsonObject chips = browser.evaluate(kChips).toObject();
    EXPECT_GT(chips["hidden"].toInt(), 0);
    EXPECT_TRUE(chips["ordered"].toBool());
    EXPECT_TRUE(chips["inside"].toBool());
    EXPECT_EQ(chips["counted"].toInt(), chips["visible"].toInt());
    for (const QJsonValue& fault : browser.evaluate(kMeasure).toObject()["faults"].toArray())
        ADD_FAILURE() << "900x1080: " << fault.toString().toStdString();
}

// ?view=tiles: at every wall screen the tiles are as readable from afar as the rows, none
// cut or overlapping, and the pages between them hold every agent.
TEST_F(WallboardGeometryTest, TilesKeepApartAndWholeOnEveryWallScreen) {
    HeadlessBrowser browser(workDir.path() / "profile");
    ASSERT_TRUE(openWithEveryAgent(browser, QStringLiteral("?view=tiles")))
        << "Chromium did not show every agent";

    for (const auto& [width, height] : kWallScreens) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        ASSERT_TRUE(showAt(browser, width, height));
        const QJsonObject page = browser.evaluate(kMeasureTiles).toObject();
        for (const QJsonValue& fault : page["faults"].toArray())
            ADD_FAILURE() << fault.toString().toStdString();
        const int tiles = page["tiles"].toInt();
        EXPECT_GT(tiles, 0);
        EXPECT_GE(tiles * page["pages"].toInt(), kAgents) << "the pages hold every agent";
        EXPECT_LT(tiles * (page["pages"].toInt() - 1), kAgents) << "no page left empty";
        EXPECT_GE(page["capHeight"].toDouble(), 0.027 * height) << "letters too small for 4 m";
    }
}

// ?view=queues: at every wall screen each queue's figures are whole, apart and on the screen,
// in letters at least as large as the rows'.
TEST_F(WallboardGeometryTest, QueuesStayWholeAndApartOnEveryWallScreen) {
    const AgentTable& table = window->core().parts().table;
    std::set<std::string, std::less<>> names;
    for (int32_t at = 0; at < table.count(); ++at)
        forEachQueueName(table.record(at).queues.c_str(),
                         [&](std::string_view queue) { names.emplace(queue); });
    const int queues = static_cast<int>(names.size());
    ASSERT_GT(queues, 1);
    HeadlessBrowser browser(workDir.path() / "profile");
    ASSERT_TRUE(openWithEveryAgent(browser, QStringLiteral("?view=queues")))
        << "Chromium did not show every agent";

    for (const auto& [width, height] : kWallScreens) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        ASSERT_TRUE(showAt(browser, width, height));
        QJsonObject page;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                page = browser.evaluate(kMeasureQueues).toObject();
                return page["queues"].toInt() == queues;
            },
            10000))
            << "the page shows " << page["queues"].toInt() << " of " << queues << " queues";
        for (const QJsonValue& fault : page["faults"].toArray())
            ADD_FAILURE() << fault.toString().toStdString();
        EXPECT_GE(page["letters"].toDouble(), 0.027 * height / 0.7) << "letters too small for 4 m";
    }
}

}  // namespace
