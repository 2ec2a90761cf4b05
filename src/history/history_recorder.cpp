// SPDX-License-Identifier: MIT
#include "history/history_recorder.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "history/shift_start.h"

namespace {

constexpr int64_t kMillisecondsPerDay = 86'400'000;
// A waiting reader rechecks for room at least this often, even without a notify.
constexpr auto kRoomRecheck = std::chrono::milliseconds(50);
// A part of the ring kept free for the link's events, which the window adds without a
// hand-over of the reader.
constexpr std::size_t kLinkEventShare = 64;

}  // namespace

// The writer thread does not run until start().
HistoryRecorder::HistoryRecorder(std::unique_ptr<HistoryStore> store, const HistoryOptions& options,
                                 Report report, MillisecondClock now, std::size_t capacity)
    : store_(std::move(store)),
      options_(options),
      report_(std::move(report)),
      now_(std::move(now)),
      ring_(capacity) {}

HistoryRecorder::~HistoryRecorder() {
    close();
}

// Wakes the writer and any waiting reader, then joins. A second call finds the thread not joinable
// and skips the join.
void HistoryRecorder::close() {
    ending_ = true;
    writerWake_.notify_all();
    tellRoomMade();
    if (writer_.joinable()) writer_.join();
}

void HistoryRecorder::start() {
    writer_ = std::thread([this] { run(); });
}

// Returns null when history is off or the ring is full; a full ring adds to missed_. The entry's
// time is stamped here.
HistoryEntry* HistoryRecorder::placeFor(HistoryEntry::Kind kind) {
    if (off_.load(std::memory_order_relaxed)) return nullptr;
    HistoryEntry* place = ring_.nextPlace();
    if (place == nullptr) {
        ++missed_;
        return nullptr;
    }
    place->kind = kind;
    place->receivedMs = now_();
    return place;
}

void HistoryRecorder::recordAgent(const AgentRecord& record) {
    HistoryEntry* place = placeFor(HistoryEntry::Kind::Agent);
    if (place == nullptr) return;
    place->agentId.copyTextOf(record.agentid);
    place->name.copyTextOf(record.agentname);
    place->mode.copyTextOf(record.mode);
    place->modeCode = record.modecode;
    place->modeStart = record.modetime;
    place->extension.copyTextOf(record.extension);
    place->extensionState.copyTextOf(record.dnstate);
    place->queues.copyTextOf(record.queues);
    // add publishes the entry only after every field is filled.
    ring_.add();
    // Past half full the writer is woken at once rather than at its next turn.
    if (ring_.size() * 2 > ring_.capacity()) writerWake_.notify_one();
}

void HistoryRecorder::recordLink(LinkEventKind event) {
    // live_ is set by Live, kept by StillLive and cleared by any other event, even when no place
    // is found for the entry.
    if (event == LinkEventKind::Live) live_ = true;
    if (event != LinkEventKind::Live && event != LinkEventKind::StillLive) live_ = false;
    HistoryEntry* place = placeFor(HistoryEntry::Kind::Link);
    if (place == nullptr) return;
    place->event = event;
    lastMarkMs_ = place->receivedMs;
    ring_.add();
}

void HistoryRecorder::tick() {
    // Each recorded mark resets lastMarkMs_. When the ring is full it stays unchanged, so the next
    // tick tries again.
    if (live_ && now_() - lastMarkMs_ >= kStillLiveEveryMs) recordLink(LinkEventKind::StillLive);
}

void HistoryRecorder::waitForRoom(std::size_t handOversInFlight) {
    // The reader calls this for every message: with room, as nearly always, it takes no lock.
    if (!mustWaitForRoom(handOversInFlight)) return;
    std::unique_lock<std::mutex> lock(wakeMutex_);
    readerWaiting_ = true;
    // Each pass nudges the writer and waits at most kRoomRecheck before looking again.
    while (mustWaitForRoom(handOversInFlight)) {
        writerWake_.notify_one();
        roomMade_.wait_for(lock, kRoomRecheck);
    }
    readerWaiting_ = false;
}

bool HistoryRecorder::mustWaitForRoom(std::size_t handOversInFlight) const {
    // A slice of the ring is kept free for link events. For example, capacity 1024 keeps 16 free:
    // a size of 1000 with 10 hand-overs in flight gives 1026 > 1024, so the reader waits. The
    // reader never waits when history is off or ending.
    return !off_.load() && !ending_.load() &&
           ring_.size() + handOversInFlight + ring_.capacity() / kLinkEventShare > ring_.capacity();
}

std::vector<AgentDayFigures> HistoryRecorder::dayFigures() {
    const int64_t now = now_();
    std::lock_guard<std::mutex> lock(totalsMutex_);
    // A shift that began since the last call is started before the figures are taken.
    followShift(now);
    return totals_.figuresAt(now);
}

std::vector<DayPeriod> HistoryRecorder::dayPeriods(const char* agentId) {
    const int64_t now = now_();
    std::lock_guard<std::mutex> lock(totalsMutex_);
    followShift(now);
    return totals_.periodsAt(agentId, now);
}

int64_t HistoryRecorder::shiftStartMs() {
    // Computed from the clock, not from the totals.
    return shiftStartBefore(now_(), options_.shiftStartMinutes);
}

void HistoryRecorder::followShift(int64_t nowMs) {
    const int64_t shiftStart = shiftStartBefore(nowMs, options_.shiftStartMinutes);
    // Moves forward only; an equal or earlier start leaves the totals as they are.
    if (shiftStart > totals_.shiftStartMs()) totals_.startShift(shiftStart);
}

void HistoryRecorder::run() {
    // When opening fails, the loop still drains the ring (writeWaiting only releases while off),
    // so readers never block; pruning is skipped.
    const bool opened = openAndRebuild();
    ready_ = true;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(wakeMutex_);
            writerWake_.wait_for(lock, std::chrono::milliseconds(kBatchMs), [this] {
                // A waiting reader wants room now, however little the ring holds.
                return ending_.load() || ring_.size() * 2 > ring_.capacity() ||
                       (readerWaiting_.load() && ring_.size() > 0);
            });
        }
        // ending is read before the drain, so entries added before close are written in the last
        // pass.
        const bool ending = ending_.load();
        writeWaiting();
        if (ending) return;
        if (opened) pruneIfDue();
    }
}

bool HistoryRecorder::openAndRebuild() {
    const StoreOpening opening = store_->open();
    if (!opening.opened) {
        stop(opening.note.c_str());
        return false;
    }
    if (!opening.note.empty()) report_(opening.note.c_str());
    // Rows older than keepDays are removed before the rebuild reads.
    pruneIfDue();
    const int64_t shiftStart = shiftStartBefore(now_(), options_.shiftStartMinutes);
    // The rebuild works on a local copy without the lock and is moved in under it. The ring's
    // waiting entries are applied only after this returns, so they follow the rebuilt ones.
    DayTotals rebuilt(shiftStart);
    // Reading starts kRebuildLookbackMs before the shift start, so modes and the link state in
    // effect at the shift start are known; apply counts time only from the shift start on.
    if (!store_->readSince(shiftStart - kRebuildLookbackMs,
                           [&rebuilt](const HistoryEntry& entry) { rebuilt.apply(entry); })) {
        char text[320];
        std::snprintf(text, sizeof text, "History off: the record cannot be read (%s)",
                      store_->lastError());
        stop(text);
        return false;
    }
    std::lock_guard<std::mutex> lock(totalsMutex_);
    totals_ = std::move(rebuilt);
    return true;
}

void HistoryRecorder::writeWaiting() {
    for (;;) {
        const HistoryEntry* first = nullptr;
        // Yields at most kMostPerTransaction entries that lie contiguously in the array, so
        // entries that wrap the array's end take two passes.
        const std::size_t count = ring_.oldest(first, kMostPerTransaction);
        if (count == 0) return;
        if (!off_.load()) {
            // Entries reach the totals only after they are stored.
            if (store_->write(first, count)) {
                std::lock_guard<std::mutex> lock(totalsMutex_);
                for (std::size_t i = 0; i < count; ++i) totals_.apply(first[i]);
            } else {
                char text[320];
                std::snprintf(text, sizeof text, "History off: the record cannot be written (%s)",
                              store_->lastError());
                stop(text);
            }
        }
        // Entries are released even when history is off or the write failed, so the ring keeps
        // draining.
        ring_.release(count);
        tellRoomMade();
    }
}

// Through the reader's lock: a reader between its look at the ring and its wait would
// otherwise miss the call and sleep out its whole recheck while the ring stands empty.
void HistoryRecorder::tellRoomMade() {
    { std::lock_guard<std::mutex> lock(wakeMutex_); }
    roomMade_.notify_all();
}

void HistoryRecorder::pruneIfDue() {
    const int64_t now = now_();
    // Pruning runs at most once every kPruneEveryMs.
    if (now < nextPruneMs_) return;
    nextPruneMs_ = now + kPruneEveryMs;
    // For example, keepDays 30 removes rows received more than 2,592,000,000 ms before now.
    store_->removeBefore(now - options_.keepDays * kMillisecondsPerDay);
}

void HistoryRecorder::stop(const char* why) {
    // off_ is set first, so placeFor drops entries and no reader waits from here on.
    off_ = true;
    tellRoomMade();
    report_(why);
}
