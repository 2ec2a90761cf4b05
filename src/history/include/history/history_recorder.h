// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "board/agent_record.h"
#include "history/day_totals.h"
#include "history/history_ring.h"
#include "history/history_store.h"
#include "settings/history_options.h"

// The record (-history): the window thread copies every applied agent message and every
// event of the link into a preallocated ring, and a thread of its own writes them to the
// store in one transaction per batch (every 100 ms, or sooner when the ring fills). The
// window thread never waits for the disk; the reader waits instead (waitForRoom), so that
// nothing is dropped. The same thread opens the store, removes what is older than the days
// to keep, rebuilds the day's totals from the file and keeps them up to date.
// When the store cannot be opened or written, the record stops, says so through `report`
// (from its own thread), and takes nothing more.
class HistoryRecorder {
  public:
    using Report = std::function<void(const char* text)>;
    using MillisecondClock = std::function<int64_t()>;

    static constexpr std::size_t kDefaultCapacity = 8192;
    static constexpr std::size_t kMostPerTransaction = 4096;
    static constexpr int64_t kBatchMs = 100;
    static constexpr int64_t kStillLiveEveryMs = 30'000;
    static constexpr int64_t kPruneEveryMs = 3'600'000;
    // Read before the shift start at a rebuild, to learn the modes and the link's state.
    static constexpr int64_t kRebuildLookbackMs = 2 * 3'600'000;

    HistoryRecorder(std::unique_ptr<HistoryStore> store, const HistoryOptions& options,
                    Report report, MillisecondClock now, std::size_t capacity = kDefaultCapacity);
    // Writes what is waiting, then ends its thread (close()).
    ~HistoryRecorder();
    HistoryRecorder(const HistoryRecorder&) = delete;
    HistoryRecorder& operator=(const HistoryRecorder&) = delete;

    // Starts the writer thread, which opens the store and rebuilds the day.
    void start();
    // Writes what is waiting and ends the writer thread: nothing is reported after it, and
    // nobody waits for room any more.
    void close();

    // The window thread's side: copies, allocates nothing, never waits.
    void recordAgent(const AgentRecord& record);
    void recordLink(LinkEventKind event);
    // The refresh timer: a StillLive mark now and then while the link is live.
    void tick();

    // The reader's side: waits while the ring has no room for `handOversInFlight` more
    // entries (the hand-overs the window has yet to apply) and a few events of the link.
    void waitForRoom(std::size_t handOversInFlight);

    // Any thread.
    std::vector<AgentDayFigures> dayFigures();
    // One agent's stretches of the day, for its picture.
    std::vector<DayPeriod> dayPeriods(const char* agentId);
    int64_t shiftStartMs();
    bool recording() const { return !off_.load(); }
    // true once the store was opened and the day rebuilt (or the record stopped).
    bool ready() const { return ready_.load(); }
    // Entries that found the ring full: none while the reader waits for room.
    std::size_t missed() const { return missed_.load(); }
    std::size_t capacity() const { return ring_.capacity(); }

  private:
    void run();
    bool openAndRebuild();
    void writeWaiting();
    bool mustWaitForRoom(std::size_t handOversInFlight) const;
    void tellRoomMade();
    void pruneIfDue();
    void stop(const char* why);
    HistoryEntry* placeFor(HistoryEntry::Kind kind);
    // A new day begins the totals again; called with the totals' lock held.
    void followShift(int64_t nowMs);

    std::unique_ptr<HistoryStore> store_;
    const HistoryOptions options_;
    const Report report_;
    const MillisecondClock now_;
    HistoryRing ring_;
    std::atomic<bool> off_{false};
    std::atomic<bool> ready_{false};
    std::atomic<bool> ending_{false};
    std::atomic<bool> readerWaiting_{false};
    std::atomic<std::size_t> missed_{0};
    std::mutex wakeMutex_;
    std::condition_variable writerWake_;
    std::condition_variable roomMade_;
    std::mutex totalsMutex_;
    DayTotals totals_;
    int64_t nextPruneMs_ = 0;
    // The window thread's own.
    bool live_ = false;
    int64_t lastMarkMs_ = 0;
    std::thread writer_;
};
