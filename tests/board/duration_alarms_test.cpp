// SPDX-License-Identifier: MIT
#include "board/duration_alarms.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/agent_columns.h"
#include "board/board_rig.h"

namespace {

class RecordingAlarmView final : public AlarmView {
  public:
    std::vector<int32_t> counts;
    std::vector<int64_t> bells;  // the clock at each bell
    // ringBell reads the clock through this pointer, so it must be set before any bell; AlarmRig
    // sets it in its constructor.
    const FakeClock* clock = nullptr;
    void alarmCountChanged(int32_t agentsInAlarm) override { counts.push_back(agentsInAlarm); }
    void ringBell() override { bells.push_back(clock->now); }
};

// The board with READY limited to 60 s and ACD to 120 s, checked as rows are drawn.
struct AlarmRig : BoardRig {
    // Being a member of a class derived from BoardRig, it is built after all the BoardRig members
    // it takes.
    DurationAlarms alarms{tables.alarms, extensions, table, clock};
    RecordingAlarmView view;
    // The fake clock at construction; at() and tick() take seconds relative to it, so the cases
    // read as elapsed times.
    int64_t start = clock.now;

    AlarmRig() {
        // The alarm seconds are indexed by mode code plus one; only READY and ACD get limits here.
        tables.alarms.seconds[kModeReady + 1] = 60;
        tables.alarms.seconds[kModeAcd + 1] = 120;
        view.clock = &clock;
        alarms.setView(&view);
        // The renderer checks alarms as it draws each row, and the placement reports to the alarms
        // too; the filter cases below show that a hidden row leaves the count.
        renderer.checkAlarms(&alarms);
        placement.reportAlarms(&alarms);
    }
    // Moves the clock without redrawing, so a message received afterwards starts its mode time
    // here while rows already drawn keep their text.
    void at(int64_t seconds) { clock.now = start + seconds; }
    // Durations, and so alarms, are judged when rows are redrawn, and this refresh redraws every
    // shown row.
    void tick(int64_t seconds) {
        at(seconds);
        placement.refreshAgentRows();
    }
    // "(no row)" tells a hidden agent apart from one whose cell is empty.
    std::string duration(const std::string& id) const {
        for (int32_t row = 1; row < placement.rowcount(); ++row) {
            if (grid.text(row, kColumnId) == id) return grid.text(row, kColumnDuration);
        }
        return "(no row)";
    }
};

// shown begins with the alarm marker "!" in place of its leading blank when A1 is in alarm.
struct Case {
    const char* name;
    void (*run)(AlarmRig& rig);
    const char* shown;  // agent A1's Duration cell at the end
    int32_t inAlarm;
};

const Case kCases[] = {
    {"a second before the limit",
     [](AlarmRig& rig) {
         rig.receive(AlarmRig::body("A1", "READY"));
         // 59 s in READY is one short of its 60 s limit.
         rig.tick(59);
     },
     "      0:00:59", 0},
    {"the limit exactly reached",
     [](AlarmRig& rig) {
         rig.receive(AlarmRig::body("A1", "READY"));
         // The alarm starts when the limit is met exactly, not one second later.
         rig.tick(60);
     },
     "!     0:01:00", 1},
    {"a mode without a limit",
     [](AlarmRig& rig) {
         rig.receive(AlarmRig::body("A1", "NOTREADY"));
         // 100000 s is 1 day 3:46:40, and NOTREADY has no limit set, so there is no alarm.
         rig.tick(100000);
     },
     "   1  3:46:40", 0},
    {"a mode change clears it",
     [](AlarmRig& rig) {
         rig.receive(AlarmRig::body("A1", "READY"));
         rig.tick(61);
         // The new mode restarts the time at 0 and ends the alarm; no tick follows, so the cell
         // keeps what this message drew.
         rig.receive(AlarmRig::body("A1", "NOTREADY"));
     },
     "      0:00:00", 0},
    {"back in the same mode, the time starts again",
     [](AlarmRig& rig) {
         rig.receive(AlarmRig::body("A1", "READY"));
         rig.tick(61);
         rig.receive(AlarmRig::body("A1", "NOTREADY"));
         rig.receive(AlarmRig::body("A1", "READY"));
         // READY again from 61 s, so at 90 s the cell shows 29 s, under the limit.
         rig.tick(90);
     },
     "      0:00:29", 0},
    {"a message in the same mode keeps it",
     [](AlarmRig& rig) {
         rig.receive(AlarmRig::body("A1", "READY"));
         rig.tick(61);
         // The same mode with a new extension state keeps both the mode time and the alarm.
         rig.receive(AlarmRig::body("A1", "READY", "INUSE"));
     },
     "!     0:01:01", 1},
    {"held time counts with Show held time",
     [](AlarmRig& rig) {
         rig.receive(AlarmRig::body("A1", "ACD", "ACDCALL"));
         rig.at(100);
         rig.receive(AlarmRig::body("A1", "ACD", "HELD"));
         rig.settings.showHeldTime = 1;
         rig.tick(219);  // 119 s on hold, 219 s in ACD
     },
     "      0:01:59", 0},
    {"held time reaching the limit",
     [](AlarmRig& rig) {
         rig.receive(AlarmRig::body("A1", "ACD", "ACDCALL"));
         rig.at(100);
         rig.receive(AlarmRig::body("A1", "ACD", "HELD"));
         rig.settings.showHeldTime = 1;
         // The hold began at 100 s, so at 220 s it has lasted 120 s, the ACD limit.
         rig.tick(220);
     },
     "!     0:02:00", 1},
    {"time in mode without Show held time",
     [](AlarmRig& rig) {
         rig.receive(AlarmRig::body("A1", "ACD", "ACDCALL"));
         rig.at(100);
         rig.receive(AlarmRig::body("A1", "ACD", "HELD"));
         // Without Show held time the 120 s since entering ACD counts, although the hold has
         // lasted only 20 s.
         rig.tick(120);
     },
     "!     0:02:00", 1},
    {"a hidden agent does not enter alarm",
     [](AlarmRig& rig) {
         rig.receive(AlarmRig::body("A1", "READY", "IDLE", "Q2"));
         // "Q1" does not occur in "Q2", so the tick hides the row and it never enters alarm.
         rig.queueFilter.text = "Q1";
         rig.tick(300);
     },
     "(no row)", 0},
    {"shown again past the limit",
     [](AlarmRig& rig) {
         rig.receive(AlarmRig::body("A1", "READY", "IDLE", "Q2"));
         rig.queueFilter.text = "Q1";
         rig.tick(300);
         rig.queueFilter.text = "";
         // Shown again at 301 s, already past 60 s, it enters alarm at once.
         rig.tick(301);
     },
     "!     0:05:01", 1},
    {"an agent in alarm hidden by the filter no longer counts",
     [](AlarmRig& rig) {
         rig.receive(AlarmRig::body("A1", "READY", "IDLE", "Q2"));
         rig.tick(60);
         rig.queueFilter.text = "Q1";
         // In alarm at 60 s and hidden at 61 s, so the count falls back to 0.
         rig.tick(61);
     },
     "(no row)", 0},
    {"an acknowledged alarm keeps its marker",
     [](AlarmRig& rig) {
         rig.receive(AlarmRig::body("A1", "READY"));
         rig.tick(60);
         rig.alarms.acknowledge("A1");
         rig.tick(70);
     },
     "!     0:01:10", 1},
};

// A fresh rig per case keeps alarm state and published counts from leaking between cases.
TEST(DurationAlarms, TableOfCases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        AlarmRig rig;
        c.run(rig);
        EXPECT_EQ(rig.duration("A1"), c.shown);
        EXPECT_EQ(rig.alarms.agentsInAlarm(), c.inAlarm);
        // No publication at all must mean 0; otherwise the last published count must match the
        // live one.
        const int32_t published = rig.view.counts.empty() ? 0 : rig.view.counts.back();
        EXPECT_EQ(published, c.inAlarm);
    }
}

TEST(DurationAlarms, CountsEveryShownAgentAndTellsEachChangeOnce) {
    AlarmRig rig;
    rig.receive(AlarmRig::body("A1", "READY"));
    rig.at(30);
    rig.receive(AlarmRig::body("A2", "READY"));
    rig.receive(AlarmRig::body("A3", "ACD"));
    rig.tick(60);
    rig.tick(61);
    rig.tick(90);
    rig.receive(AlarmRig::body("A1", "NOTREADY"));
    rig.tick(150);
    // A1 enters at 60, A2 at 90, A1 leaves on NOTREADY, and A3 reaches 120 s in ACD by 150. The
    // tick at 61 changes nothing, so nothing is published twice.
    EXPECT_EQ(rig.view.counts, (std::vector<int32_t>{1, 2, 1, 2}));
    EXPECT_EQ(rig.alarms.agentsInAlarm(), 2);
}

// The bell rings as an agent enters alarm, at most once in 10 s for all together; a bell
// held back rings at the next tick that may; an acknowledged alarm owes none.
TEST(DurationAlarms, BellRingsOncePerTenSecondsOnlyWithSound) {
    for (int32_t sound : {0, 1}) {
        AlarmRig rig;
        rig.extensions.sound = sound;
        // A1 to A4 reach 60 s in READY at 60, 62, 64 and 72.
        for (auto [id, since] : {std::pair{"A1", 0}, {"A2", 2}, {"A3", 4}, {"A4", 12}}) {
            rig.at(since);
            rig.receive(AlarmRig::body(id, "READY"));
        }
        rig.tick(60);  // A1 enters: the bell
        rig.tick(62);  // A2 enters, its bell held back
        rig.tick(64);  // A3 too
        rig.tick(70);  // one bell for both
        rig.tick(72);  // A4 enters, held back, and is acknowledged before it may ring
        rig.alarms.acknowledge("A4");
        rig.tick(80);
        rig.tick(90);
        // Acknowledging silences A4 but leaves it counted.
        EXPECT_EQ(rig.alarms.agentsInAlarm(), 4);
        if (sound == 0) {
            EXPECT_TRUE(rig.view.bells.empty());
        } else {
            // The bells at 62 and 64 fall within 10 s of the one at 60 and ring together at 70;
            // A4's bell, held back at 72, is never rung after its acknowledgement.
            EXPECT_EQ(rig.view.bells, (std::vector<int64_t>{rig.start + 60, rig.start + 70}));
        }
        EXPECT_TRUE(rig.alarms.acknowledged("A4"));
        EXPECT_FALSE(rig.alarms.acknowledged("A1"));
    }
}

TEST(DurationAlarms, WithoutAlarmLinesNothingIsConfigured) {
    BoardRig rig;
    DurationAlarms alarms{rig.tables.alarms, rig.extensions, rig.table, rig.clock};
    // A fresh rig sets no limit, so nothing is configured; setting a single limit afterwards is
    // enough to change that.
    EXPECT_FALSE(alarms.configured());
    rig.tables.alarms.seconds[kModeAux6 + 1] = 900;
    EXPECT_TRUE(alarms.configured());
}

}  // namespace
