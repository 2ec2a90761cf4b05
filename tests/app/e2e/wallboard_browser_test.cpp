// SPDX-License-Identifier: MIT
// The wallboard in a real browser: the board fed by the simulator replaying a file, served
// with -web, and Debian's Chromium reading the page.
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTcpServer>
#include <QTest>
#include <string>

#include "app/wallboard_shell.h"
#include "board/agent_columns.h"
#include "headless_browser.h"
#include "simulated_board_test.h"

namespace {

constexpr const char* kScript = "<img src=x onerror=alert(1)>";
constexpr int kAgents = 45;
constexpr int kChangeAfterMs = 8000;
// The chips without their longest times: ["READY 29", ...].
constexpr const char* kChipCounts =
    "[...document.querySelectorAll('#chips .chip')].map(c => c.textContent.split(' \u00b7 ')[0])";

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// 45 agents at once, READY or ACD but A43 logged out, one of them named like a script; a
// while later agent A7 goes into AUX6, and the simulator then idles.
std::string replayLines() {
    std::string lines;
    for (int agent = 0; agent < kAgents; ++agent) {
        const std::string id = "A" + std::to_string(agent);
        const std::string name = agent == 3 ? kScript : "Name " + id;
        const std::string mode = agent == 43 ? "LOGGEDOUT" : agent % 3 ? "READY" : "ACD";
        lines += "0 1008," + id + "," + name + "," + mode + ",20" + std::to_string(agent) +
                 ",0,0,IDLE,Q" + std::to_string(agent % 2 + 1) + "\n";
    }
    lines += std::to_string(kChangeAfterMs) + " 1008,A7,Name A7,AUX6,207,0,0,IDLE,Q2\n";
    return lines;
}

class WallboardBrowserTest : public SimulatedBoardTest {
  protected:
    void SetUp() override {
        if (!HeadlessBrowser::installed()) GTEST_SKIP() << "no " << HeadlessBrowser::kPath;
        workDir.write("Brevix.ini", "agentcolor=1:0,0,0|255,235,120;\n");
        workDir.write("replay.txt", replayLines());
        startSimulator({"--replay", (workDir.path() / "replay.txt").string(), "--at-end", "idle"});
        webPort = freePort();
        web = "-web" + std::to_string(webPort);
        startBoard({web.c_str()});
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return window->core().parts().table.count() == kAgents; }, 10000));
    }

    QString pageUrl(const char* query = "") const {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(webPort).arg(query);
    }

    // Evaluates until the expression gives `wanted` or `limitMs` pass; the last value.
    QJsonValue awaitValue(HeadlessBrowser& browser, const QString& expression,
                          const QJsonValue& wanted, int limitMs = 10000) {
        QJsonValue value;
        // The caller compares the last value, and so reports one that never became `wanted`.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                value = browser.evaluate(expression);
                return value == wanted;
            },
            limitMs));
        return value;
    }

    quint16 webPort = 0;
    std::string web;
};

TEST_F(WallboardBrowserTest, ShowsTheBoardsRowsColoursCountersAndNamesAsText) {
    HeadlessBrowser browser(workDir.path() / "profile");
    ASSERT_TRUE(browser.open(pageUrl())) << "Chromium did not start";
    EXPECT_EQ(awaitValue(browser, "document.getElementById('link').textContent", "LIVE"), "LIVE");

    // 45 agents: the first page shows 40 in two blocks of 20, a second page the rest.
    EXPECT_EQ(awaitValue(browser, "document.body.dataset.shown", "45"), "45");
    EXPECT_EQ(browser.evaluate("document.querySelectorAll('tbody tr').length").toInt(), 40);
    EXPECT_EQ(browser.evaluate("document.querySelectorAll('table').length").toInt(), 2);
    EXPECT_EQ(browser.evaluate("document.body.dataset.pages"), "2");
    EXPECT_EQ(browser.evaluate("document.querySelectorAll('thead tr')[0].children.length").toInt(),
              7);
    EXPECT_GE(browser.evaluate("Number(document.body.dataset.capHeight)").toDouble(), 30.0);

    // Two blocks side by side fill the screen to its foot; no id, time, extension or state
    // is cut short, and times go without the board's padding.
    EXPECT_EQ(
        browser.evaluate("(() => { const [a, b] = [...document.querySelectorAll('#blocks table')]"
                         ".map(t => t.getBoundingClientRect());"
                         "return a.left === 0 && a.right < b.left && b.right <= innerWidth &&"
                         "a.bottom <= innerHeight && a.bottom > innerHeight - 4; })()"),
        true);
    EXPECT_EQ(browser
                  .evaluate("[...document.querySelectorAll('tbody td')].filter(c => "
                            "[0, 3, 4, 5].includes(c.cellIndex) && "
                            "c.scrollWidth > c.clientWidth).length")
                  .toInt(-1),
              0);
    EXPECT_EQ(browser.evaluate("[...document.querySelectorAll('td.duration')].every("
                               "c => /^[0-9]+:[0-9][0-9]:[0-9][0-9]$/.test(c.textContent))"),
              true);

    // A READY agent's mode cell in the options file's colours; its duration advancing.
    const QString readyRow =
        "[...document.querySelectorAll('tbody tr')].find("
        "r => r.children[0].textContent === 'A1')";
    EXPECT_EQ(browser.evaluate(readyRow + ".children[2].textContent"), "READY");
    EXPECT_EQ(browser.evaluate(readyRow + ".children[2].style.backgroundColor"),
              "rgb(255, 235, 120)");
    EXPECT_EQ(browser.evaluate(readyRow + ".children[4].textContent"), "201");

    // The script-like name is text, and no element was made of it.
    EXPECT_EQ(browser.evaluate("[...document.querySelectorAll('td')].some("
                               "c => c.textContent === '" +
                               QString::fromLatin1(kScript) + "')"),
              true);
    EXPECT_EQ(browser.evaluate("document.querySelectorAll('img').length").toInt(), 0);

    // The board's totals, and a chip per mode in the options file's order of states, not
    // in the order of the first agent in each (A0 is in ACD).
    EXPECT_EQ(browser.evaluate("document.getElementById('totals').textContent"),
              "visible 45, all 45, logged out 1");
    EXPECT_EQ(browser.evaluate(kChipCounts), QJsonArray({"READY 29", "ACD 15", "LOGGEDOUT 1"}));

    // The second page comes after 10 s, with the other five.
    EXPECT_EQ(awaitValue(browser, "document.body.dataset.page", "2", 12000), "2");
    EXPECT_EQ(browser.evaluate("document.querySelectorAll('tbody tr').length").toInt(), 5);
}

TEST_F(WallboardBrowserTest, FiltersSortsAndShowsAStateChangeWithinASecond) {
    HeadlessBrowser browser(workDir.path() / "profile");
    ASSERT_TRUE(browser.open(pageUrl("?queue=Q2&hideloggedout=1&sort=duration")))
        << "Chromium did not start";
    // Q2 has the 22 odd agents; A43 is logged out. The counters count what the page shows,
    // and say by which filters.
    EXPECT_EQ(awaitValue(browser, "document.body.dataset.shown", "21"), "21");
    EXPECT_EQ(browser.evaluate("document.getElementById('totals').textContent"),
              "queue Q2, logged out hidden: visible 21, all 22, logged out 1");
    EXPECT_EQ(browser.evaluate(kChipCounts), QJsonArray({"READY 14", "ACD 7"}));
    const QString lastShown =
        "[...document.querySelectorAll('tbody tr')].at(-1).children[0].textContent";
    EXPECT_EQ(browser.evaluate(lastShown), "A41");  // equal durations keep the board's order
    const QString modeOfA7 =
        "[...document.querySelectorAll('tbody tr')].find("
        "r => r.children[0].textContent === 'A7').children[2].textContent";
    EXPECT_EQ(browser.evaluate(modeOfA7), "READY");

    // The change reaches the board from the simulator 100 s later by the board's clock, so A7
    // has the shortest duration; from then on the page has a second.
    clock.now += 100;
    auto& table = window->core().parts().table;
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.record(table.findAgent("A7")).mode == "AUX6"; },
                                kChangeAfterMs + 10000));
    QElapsedTimer sinceTheBoard;
    sinceTheBoard.start();
    EXPECT_EQ(awaitValue(browser, modeOfA7, "AUX6", 3000), "AUX6");
    EXPECT_LT(sinceTheBoard.elapsed(), 1000);
    EXPECT_EQ(browser.evaluate(lastShown), "A7");
}

// ?view=queues: the queue figures large in place of the rows. Q1 has the 23 even agents
// (every third on ACD), Q2 the 22 odd ones, A43 logged out.
TEST_F(WallboardBrowserTest, TheQueuesViewShowsEachQueuesFiguresLarge) {
    HeadlessBrowser browser(workDir.path() / "profile");
    ASSERT_TRUE(browser.open(pageUrl("?view=queues"))) << "Chromium did not start";
    const QString counts =
        "[...document.querySelectorAll('#queues tr')].slice(1).map(r => "
        "[...r.children].slice(0, 6).map(c => c.textContent).join(' '))";
    const QJsonArray wanted({"Q1 23 15 8 0 0", "Q2 21 14 7 0 0"});
    EXPECT_EQ(awaitValue(browser, counts, wanted), wanted);
    EXPECT_EQ(browser.evaluate("getComputedStyle(document.getElementById('blocks')).display"),
              "none");
    // Nor what tells of the rows: their page number and their extension states' legend.
    EXPECT_EQ(browser.evaluate("['page', 'legend'].map(id => "
                               "getComputedStyle(document.getElementById(id)).visibility)"
                               ".join(' ')"),
              "hidden hidden");
    EXPECT_EQ(browser.evaluate("document.getElementById('queues').getAttribute('aria-label')"),
              "queues");
    // Readable from afar: the letters of a wall screen's rows, and no cell cut.
    EXPECT_GE(browser
                  .evaluate("parseFloat(getComputedStyle(document.querySelector('#queues td'))"
                            ".fontSize)")
                  .toDouble(),
              24.0);
    EXPECT_EQ(browser.evaluate("document.getElementById('queues').scrollWidth <= innerWidth"),
              true);
}

// ?columns=calls: a last column of each agent's calls today, from the record of a board
// with -history. Every third agent came in on a call (ACD): one call each.
TEST_F(WallboardBrowserTest, TheCallsColumnCountsEachAgentsCallsTodayWithTheRecordOnly) {
    const QString titles =
        "[...document.querySelectorAll('thead tr')[0].children]"
        ".map(c => c.textContent)";
    HeadlessBrowser browser(workDir.path() / "profile");
    ASSERT_TRUE(browser.open(pageUrl("?columns=calls"))) << "Chromium did not start";
    // A board without the record: the page is as without the query.
    EXPECT_EQ(awaitValue(browser, "document.body.dataset.calls", "none"), "none");
    EXPECT_EQ(awaitValue(browser, "document.body.dataset.shown", "45"), "45");
    EXPECT_EQ(browser.evaluate(titles + ".length").toInt(), 7);

    watch.reset();
    window.reset();
    startBoard({web.c_str(), "-history"});
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return window->core().parts().table.count() == kAgents; }, 10000));
    browser.evaluate("location.reload()");
    EXPECT_EQ(awaitValue(browser, "document.body.dataset.calls", "shown"), "shown");
    // The column comes with the next second's drawing.
    EXPECT_EQ(awaitValue(browser, titles + ".at(-1)", "Calls today"), "Calls today");
    const QString callsOf =
        "['A0', 'A1', 'A3', 'A4'].map(id => [...document.querySelectorAll('tbody tr')]"
        ".find(r => r.children[0].textContent === id)?.children[7].textContent)";
    // The record may hear of the agents after the page's first read: the next one has them.
    const QJsonArray wanted({"1", "0", "1", "0"});
    EXPECT_EQ(awaitValue(browser, callsOf, wanted, 25000), wanted);
    // The counts are whole, as are the ids and times.
    EXPECT_EQ(browser
                  .evaluate("[...document.querySelectorAll('tbody td')].filter(c => "
                            "[0, 3, 7].includes(c.cellIndex) && "
                            "c.scrollWidth > c.clientWidth).length")
                  .toInt(-1),
              0);
}

TEST_F(WallboardBrowserTest, ThePageConnectsAgainByItselfWhenTheProgramRestarts) {
    HeadlessBrowser browser(workDir.path() / "profile");
    ASSERT_TRUE(browser.open(pageUrl())) << "Chromium did not start";
    const QString link = "document.getElementById('link').textContent";
    ASSERT_EQ(awaitValue(browser, link, "LIVE"), "LIVE");

    watch.reset();
    window.reset();
    EXPECT_EQ(awaitValue(browser, link, "WALLBOARD OFFLINE"), "WALLBOARD OFFLINE");
    EXPECT_EQ(browser.evaluate("document.body.classList.contains('stale')"), true);
    // The counters are veiled like the rows, and their longest times stand still.
    const QString veiled =
        "[...document.querySelectorAll('#chips .chip, #totals, td')].every("
        "e => getComputedStyle(e).opacity === '0.5')";
    EXPECT_EQ(browser.evaluate(veiled), true);
    const QString chips = "document.getElementById('chips').textContent";
    const QJsonValue before = browser.evaluate(chips);
    // Time passes with no board: only a while of it shows that the times stand still.
    QTest::qWait(2500);
    EXPECT_EQ(browser.evaluate(chips), before);

    startBoard({web.c_str()});  // the same port, as a restarted program has
    EXPECT_EQ(awaitValue(browser, link, "LIVE", 15000), "LIVE");
    EXPECT_EQ(awaitValue(browser, "document.body.dataset.shown", "45"), "45");
}

}  // namespace
