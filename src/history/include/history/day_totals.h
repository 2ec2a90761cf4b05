// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "history/history_entry.h"

// The modes as the day's totals group them.
enum class DayModeGroup { Ready, NotReady, Acd, AfterCall, Aux, Other };
inline constexpr DayModeGroup kDayModeGroups[] = {DayModeGroup::Ready, DayModeGroup::NotReady,
                                                  DayModeGroup::Acd,   DayModeGroup::AfterCall,
                                                  DayModeGroup::Aux,   DayModeGroup::Other};

// One agent's day as the totals show it. Times in milliseconds; -1 where there is no figure.
struct AgentDayFigures {
    static constexpr int kModeSlots = 15;  // the mode codes, kModeReady .. kModeOther

    FixedText<31> agentId;
    FixedText<63> name;
    int64_t msInMode[kModeSlots] = {};
    int32_t calls = 0;                // entries into ACD
    int64_t averageAcdMs = -1;        // over the ACD periods of the day
    int64_t averageAfterCallMs = -1;  // over the ACWIB and ACWOB periods of the day
    int64_t sinceLastCallMs = -1;     // since the last ACD period ended
    int64_t loggedInMs = 0;           // in any mode but logged out

    int64_t msIn(DayModeGroup group) const;
};

// A stretch of an agent's day in one mode while the link was live; between two stretches
// that do not meet lies a gap.
struct DayPeriod {
    int64_t startMs = 0;
    int64_t endMs = 0;
    int32_t modeCode = 0;
};

// The day of every agent, from the record's stream of entries: time in each mode, calls,
// averages, time since the last call and time logged in, from the shift start on. Time
// counts only while the link is live: between a Live event and the next event that ends it.
// A board that was killed leaves no end: its time counts up to its last entry before the
// next BoardStarted. After a gap an agent's mode is the one it had, as the board shows it.
class DayTotals {
  public:
    explicit DayTotals(int64_t shiftStartMs = 0) : shiftStartMs_(shiftStartMs) {}

    void apply(const HistoryEntry& entry);
    // A new day: the counts begin again at `shiftStartMs`; modes and the link stay as they are.
    void startShift(int64_t shiftStartMs);
    int64_t shiftStartMs() const { return shiftStartMs_; }

    // Every agent's figures as they stand at `nowMs`, in the order agents were first seen.
    std::vector<AgentDayFigures> figuresAt(int64_t nowMs) const;
    // One agent's stretches since the shift start, oldest first, up to `nowMs`; none for an
    // agent not seen.
    std::vector<DayPeriod> periodsAt(const char* agentId, int64_t nowMs) const;

  private:
    struct Period {
        int64_t totalMs = 0;
        int32_t count = 0;  // periods with time in the day
    };
    struct AgentDay {
        AgentDayFigures figures;
        int32_t modeCode = -1;       // -1 unknown: the board has not heard of it since it started
        int32_t lastKnownMode = -1;  // kept over a restart of the board
        int64_t countedFromMs = 0;
        int64_t lastCallEndedMs = -1;
        Period acd;
        Period afterCall;
        bool acdCounted = false;  // the present ACD period is among acd.count
        bool afterCallCounted = false;
    };

    void applyAgent(const HistoryEntry& entry);
    void applyLink(const HistoryEntry& entry);
    void endLive(int64_t atMs);
    // Adds the time from the agent's counted start to `untilMs` (from the shift start on, and
    // only while live) to its present mode.
    // Each stretch counted is added to `periods`, when given.
    void accrue(AgentDay& agent, int64_t untilMs, std::vector<DayPeriod>* periods) const;
    void changeMode(AgentDay& agent, int32_t modeCode, int64_t atMs) const;
    static void finish(AgentDay& agent, int64_t nowMs);
    std::size_t agentFor(const HistoryEntry& entry);

    int64_t shiftStartMs_;
    bool live_ = false;
    int64_t lastSeenMs_ = 0;
    std::unordered_map<std::string, std::size_t> index_;
    std::vector<AgentDay> agents_;
    std::vector<std::vector<DayPeriod>> periods_;  // beside agents_, so figures copy none
};
