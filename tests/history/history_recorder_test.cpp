// SPDX-License-Identifier: MIT
#include "history/history_recorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "history/shift_start.h"
#include "history/sqlite_history_store.h"
#include "support/temp_work_dir.h"

namespace {

// Milliseconds per second, for the fake clocks below.
constexpr int64_t kSecond = 1000;

// Polls until `done` holds; false after a generous while.
template <class Condition>
bool waitFor(Condition done) {
    // Polls every 5 ms and gives up after 20 s.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Every agent built here is named "Ann", which the rebuilt day must bring back from the store.
AgentRecord agentIn(const char* id, const char* mode, int32_t modeCode) {
    AgentRecord record;
    record.agentid.assign(id);
    record.agentname.assign("Ann");
    record.mode.assign(mode);
    record.modecode = modeCode;
    return record;
}

// A store in memory that can be made to fail or to hold its writer back.
class MemoryStore final : public HistoryStore {
  public:
    // Lives in the test, not in the store, so the test can still reach it after the recorder owns
    // the store. Every field is read and written under the mutex.
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<HistoryEntry> kept;
        bool failOpen = false;
        bool failWrites = false;
        bool hold = false;
        bool holding = false;
    };
    explicit MemoryStore(Shared& shared) : shared_(shared) {}

    StoreOpening open() override {
        StoreOpening opening;
        opening.opened = !shared_.failOpen;
        if (shared_.failOpen) opening.note.assign("History off: the test says no");
        return opening;
    }
    // Reports whether it is held back and wakes the test, then waits, with the mutex released,
    // until hold is cleared. Only after that does it fail or keep the entries.
    bool write(const HistoryEntry* entries, std::size_t count) override {
        std::unique_lock<std::mutex> lock(shared_.mutex);
        shared_.holding = shared_.hold;
        shared_.changed.notify_all();
        shared_.changed.wait(lock, [this] { return !shared_.hold; });
        shared_.holding = false;
        if (shared_.failWrites) return false;
        shared_.kept.insert(shared_.kept.end(), entries, entries + count);
        return true;
    }
    // The store has nothing to read back, so no day is rebuilt from it.
    bool readSince(int64_t, const std::function<void(const HistoryEntry&)>&) override {
        return true;
    }
    bool removeBefore(int64_t) override { return true; }
    // This text reaches the recorder's report in the failing-write case.
    const char* lastError() const override { return "database or disk is full"; }

  private:
    Shared& shared_;
};

// Collects the recorder's reports under a mutex, as the sink may be called from another thread;
// taken() returns a copy.
struct Reports {
    std::mutex mutex;
    std::vector<std::string> texts;
    HistoryRecorder::Report sink() {
        return [this](const char* text) {
            std::lock_guard<std::mutex> lock(mutex);
            texts.emplace_back(text);
        };
    }
    std::vector<std::string> taken() {
        std::lock_guard<std::mutex> lock(mutex);
        return texts;
    }
};

}  // namespace

TEST(HistoryRecorder, KeepsTheDayAndABoardStartedAgainRebuildsIt) {
    TempWorkDir dir;
    // An hour into the local day, so that the shift start (00:00) lies before every entry.
    std::atomic<int64_t> now{shiftStartBefore(systemMilliseconds(), 0) + 3600 * kSecond};
    // The clock reads an atomic because the recorder may call it from its own thread while the
    // test moves time on.
    auto clock = [&now] { return now.load(); };
    Reports reports;
    std::vector<AgentDayFigures> before;
    {
        // The scope ends this recorder, and its store, before the second one opens the same file
        // in the scratch directory.
        HistoryRecorder recorder(std::make_unique<SqliteHistoryStore>(), HistoryOptions{},
                                 reports.sink(), clock);
        recorder.start();
        recorder.recordLink(LinkEventKind::BoardStarted);
        recorder.recordLink(LinkEventKind::Live);
        recorder.recordAgent(agentIn("a1", "ACD", kModeAcd));
        now += 60 * kSecond;
        recorder.recordAgent(agentIn("a1", "READY", kModeReady));
        now += 30 * kSecond;
        recorder.recordLink(LinkEventKind::BoardEnded);
        // Waits until the writer has caught up. The day is then ACD for 60 s and Ready for 30 s,
        // up to BoardEnded.
        ASSERT_TRUE(waitFor([&] {
            std::vector<AgentDayFigures> figures = recorder.dayFigures();
            return figures.size() == 1 && figures[0].msInMode[kModeReady] == 30 * kSecond;
        }));
        before = recorder.dayFigures();
    }
    EXPECT_EQ(before[0].msInMode[kModeAcd], 60 * kSecond);
    EXPECT_EQ(before[0].calls, 1);
    // The call ended at +60 and the board ended at +90, which gives 30 s.
    EXPECT_EQ(before[0].sinceLastCallMs, 30 * kSecond);

    now += 600 * kSecond;  // the board was down
    HistoryRecorder again(std::make_unique<SqliteHistoryStore>(), HistoryOptions{}, reports.sink(),
                          clock);
    again.start();
    ASSERT_TRUE(waitFor([&] { return again.ready(); }));
    const std::vector<AgentDayFigures> after = again.dayFigures();
    ASSERT_EQ(after.size(), 1U);
    EXPECT_STREQ(after[0].name.c_str(), "Ann");
    EXPECT_EQ(after[0].msInMode[kModeAcd], before[0].msInMode[kModeAcd]);
    EXPECT_EQ(after[0].msInMode[kModeReady], before[0].msInMode[kModeReady]);  // the gap left out
    EXPECT_EQ(after[0].calls, 1);
    // 30 s before the board ended plus the 600 s it was down: time since the last call follows the
    // clock, not live time.
    EXPECT_EQ(after[0].sinceLastCallMs, 630 * kSecond);
    // A working store reports nothing.
    EXPECT_TRUE(reports.taken().empty());
}

TEST(HistoryRecorder, AStoreThatFailsStopsTheRecordSaysSoAndHoldsNobodyBack) {
    struct Case {
        bool failOpen;
        const char* report;
    } cases[] = {
        {true, "History off: the test says no"},
        {false, "History off: the record cannot be written (database or disk is full)"},
    };
    for (const Case& c : cases) {
        MemoryStore::Shared shared;
        shared.failOpen = c.failOpen;
        shared.failWrites = true;
        Reports reports;
        // The last argument is the capacity, as kCapacity is in the next test. Writes fail in both
        // cases, so the record always ends up off.
        HistoryRecorder recorder(
            std::make_unique<MemoryStore>(shared), HistoryOptions{}, reports.sink(),
            [] { return int64_t{1}; }, 4);
        recorder.start();
        recorder.recordAgent(agentIn("a1", "ACD", kModeAcd));
        // The record is off before it says why: waited for together.
        ASSERT_TRUE(waitFor([&] { return !recorder.recording() && !reports.taken().empty(); }))
            << c.report;
        EXPECT_EQ(reports.taken(), std::vector<std::string>{c.report});
        recorder.waitForRoom(1000);  // returns: nothing is held back for a record that is off
        for (int i = 0; i < 10; ++i) recorder.recordAgent(agentIn("a1", "ACD", kModeAcd));
        // Ten records, more than the capacity of 4, are taken while the record is off, and none
        // counts as missed.
        EXPECT_EQ(recorder.missed(), 0U);
    }
}

TEST(HistoryRecorder, TheReaderWaitsForRoomWhileTheDiskIsBehindAndNothingIsDropped) {
    MemoryStore::Shared shared;
    shared.hold = true;
    Reports reports;
    constexpr std::size_t kCapacity = 8;
    // The store holds its writer back until the test lets it go.
    HistoryRecorder recorder(
        std::make_unique<MemoryStore>(shared), HistoryOptions{}, reports.sink(),
        [] { return int64_t{1}; }, kCapacity);
    recorder.start();
    for (std::size_t i = 0; i < kCapacity; ++i) {
        recorder.recordAgent(agentIn("a1", "ACD", kModeAcd));
    }
    {
        std::unique_lock<std::mutex> lock(shared.mutex);
        // Waits until the writer is inside write and blocked. From then on the eight records
        // already handed over keep every place taken.
        ASSERT_TRUE(shared.changed.wait_for(lock, std::chrono::seconds(20),
                                            [&] { return shared.holding; }));
    }
    std::atomic<bool> readerWentOn{false};
    std::thread reader([&] {
        // Asks for room for two. No place frees until the blocked write finishes.
        recorder.waitForRoom(2);  // two hand-overs on their way to the window
        readerWentOn = true;
    });
    EXPECT_FALSE(readerWentOn.load());  // the writer holds every place
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        // Cleared under the mutex so the writer's wait condition sees it, then the writer is
        // woken.
        shared.hold = false;
    }
    shared.changed.notify_all();
    EXPECT_TRUE(waitFor([&] { return readerWentOn.load(); }));
    reader.join();
    EXPECT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(shared.mutex);
        // All eight records reach the store once the writer goes on.
        return shared.kept.size() == kCapacity;
    }));
    EXPECT_EQ(recorder.missed(), 0U);
}

TEST(HistoryRecorder, RemovesWhatIsOlderThanTheDaysToKeepWhenItOpens) {
    TempWorkDir dir;
    constexpr int64_t kDay = 86'400 * kSecond;
    // Now is 400 days after zero. The two entries sit one second on either side of the three-day
    // bound.
    const int64_t now = 400 * kDay;
    {
        SqliteHistoryStore store;
        ASSERT_TRUE(store.open().opened);
        HistoryEntry old;
        old.kind = HistoryEntry::Kind::Link;
        old.receivedMs = now - 3 * kDay - kSecond;
        HistoryEntry kept = old;
        kept.receivedMs = now - 3 * kDay + kSecond;
        const HistoryEntry entries[] = {old, kept};
        // Written straight to the store and closed at the end of the scope, before the recorder
        // opens it.
        ASSERT_TRUE(store.write(entries, 2));
    }
    HistoryOptions options;
    options.keepDays = 3;
    Reports reports;
    {
        HistoryRecorder recorder(std::make_unique<SqliteHistoryStore>(), options, reports.sink(),
                                 [now] { return now; });
        recorder.start();
        // Waits until the recorder is ready, by which point the old entries are gone.
        ASSERT_TRUE(waitFor([&] { return recorder.ready(); }));
    }
    SqliteHistoryStore store;
    ASSERT_TRUE(store.open().opened);
    std::vector<int64_t> times;
    ASSERT_TRUE(store.readSince(0, [&](const HistoryEntry& e) { times.push_back(e.receivedMs); }));
    // Only the entry younger than three days remains.
    EXPECT_EQ(times, std::vector<int64_t>{now - 3 * kDay + kSecond});
}
