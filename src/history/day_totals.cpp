// SPDX-License-Identifier: MIT
#include "history/day_totals.h"

#include <algorithm>

#include "board/agent_record.h"

namespace {

// Both after-call modes count as one kind of period.
bool isAfterCall(int32_t modeCode) {
    return modeCode == kModeAcwIb || modeCode == kModeAcwOb;
}

int64_t averageOf(int64_t totalMs, int32_t count) {
    // -1 marks "no figure" when there were no periods; for example, 90000 ms over 3 periods gives
    // 30000.
    return count > 0 ? totalMs / count : -1;
}

}  // namespace

// Sums the mode slots of a group. Aux covers kModeAux6 through kModeAux11 inclusive.
int64_t AgentDayFigures::msIn(DayModeGroup group) const {
    switch (group) {
        case DayModeGroup::Ready:
            return msInMode[kModeReady];
        case DayModeGroup::NotReady:
            return msInMode[kModeNotReady];
        case DayModeGroup::Acd:
            return msInMode[kModeAcd];
        case DayModeGroup::AfterCall:
            return msInMode[kModeAcwIb] + msInMode[kModeAcwOb];
        case DayModeGroup::Aux: {
            int64_t total = 0;
            for (int mode = kModeAux6; mode <= kModeAux11; ++mode) total += msInMode[mode];
            return total;
        }
        case DayModeGroup::Other:
            return msInMode[kModeOutboundNr] + msInMode[kModeInboundNr] + msInMode[kModeOther];
    }
    // Reached only for a value outside the listed groups.
    return 0;
}

// lastSeenMs_ keeps the latest entry time, so a board killed without BoardEnded can have its time
// ended there.
void DayTotals::apply(const HistoryEntry& entry) {
    if (entry.kind == HistoryEntry::Kind::Agent) {
        applyAgent(entry);
    } else {
        applyLink(entry);
    }
    lastSeenMs_ = std::max(lastSeenMs_, entry.receivedMs);
}

// Clears the figures but keeps id and name. The mode, countedFromMs and lastCallEndedMs are kept,
// so a mode in progress counts on from the new shift start, because accrue takes the later of
// countedFromMs and the shift start.
void DayTotals::startShift(int64_t shiftStartMs) {
    shiftStartMs_ = shiftStartMs;
    for (AgentDay& agent : agents_) {
        AgentDayFigures fresh;
        fresh.agentId = agent.figures.agentId;
        fresh.name = agent.figures.name;
        agent.figures = fresh;
        agent.acd = Period{};
        agent.afterCall = Period{};
        agent.acdCounted = false;
        agent.afterCallCounted = false;
    }
    for (std::vector<DayPeriod>& periods : periods_) periods.clear();
}

// Each agent is copied by value, so accrue and finish change only the copy; the stored state stays
// as the entries left it.
std::vector<AgentDayFigures> DayTotals::figuresAt(int64_t nowMs) const {
    std::vector<AgentDayFigures> figures;
    figures.reserve(agents_.size());
    for (AgentDay agent : agents_) {
        accrue(agent, nowMs, nullptr);
        finish(agent, nowMs);
        figures.push_back(agent.figures);
    }
    return figures;
}

std::vector<DayPeriod> DayTotals::periodsAt(const char* agentId, int64_t nowMs) const {
    const auto found = index_.find(agentId);
    if (found == index_.end()) return {};
    // The open stretch up to nowMs is added to these copies only.
    std::vector<DayPeriod> periods = periods_[found->second];
    AgentDay agent = agents_[found->second];
    accrue(agent, nowMs, &periods);
    return periods;
}

void DayTotals::applyAgent(const HistoryEntry& entry) {
    const std::size_t index = agentFor(entry);
    AgentDay& agent = agents_[index];
    // The time up to this entry goes to the old mode before the mode changes; in the other order
    // it would go to the new mode.
    accrue(agent, entry.receivedMs, &periods_[index]);
    // An entry with the same mode code only accrues, so a repeated ACD entry is not another call.
    if (entry.modeCode != agent.modeCode) changeMode(agent, entry.modeCode, entry.receivedMs);
}

void DayTotals::changeMode(AgentDay& agent, int32_t modeCode, int64_t atMs) const {
    // After BoardStarted the mode is -1, so the last known mode decides. An agent still in ACD
    // after a restart is then not counted as a new call.
    const int32_t before = agent.modeCode >= 0 ? agent.modeCode : agent.lastKnownMode;
    // The caller changes mode only when the code differs, so this marks the agent leaving ACD.
    if (agent.modeCode == kModeAcd) agent.lastCallEndedMs = atMs;
    const bool inDay = atMs >= shiftStartMs_;
    if (modeCode == kModeAcd && before != kModeAcd) {
        agent.acdCounted = false;
        // acdCounted is reset even before the shift start, but calls counts only entries in the
        // day.
        if (inDay) ++agent.figures.calls;
    }
    // ACWIB followed by ACWOB stays one after-call period.
    if (isAfterCall(modeCode) && !isAfterCall(before)) agent.afterCallCounted = false;
    agent.modeCode = modeCode;
    agent.lastKnownMode = modeCode;
}

void DayTotals::applyLink(const HistoryEntry& entry) {
    switch (entry.event) {
        case LinkEventKind::BoardStarted:
            // Without BoardEnded the board before was killed: its time ends with its last entry.
            if (live_) endLive(lastSeenMs_);
            // Each mode stays unknown until a new entry arrives; accrue skips negative modes.
            for (AgentDay& agent : agents_) agent.modeCode = -1;
            break;
        case LinkEventKind::Live:
        case LinkEventKind::StillLive:
            if (live_) break;
            live_ = true;
            // Counting starts at the Live time, so the gap before it adds nothing. While already
            // live, StillLive changes nothing.
            for (AgentDay& agent : agents_) agent.countedFromMs = entry.receivedMs;
            break;
        case LinkEventKind::Connected:
        case LinkEventKind::Lost:
        case LinkEventKind::Reconnecting:
        case LinkEventKind::BoardEnded:
            // Each of these ends the live time at the event's time.
            if (live_) endLive(entry.receivedMs);
            break;
    }
}

void DayTotals::endLive(int64_t atMs) {
    // Every agent accrues up to atMs while live_ is still true; accrue counts nothing once it is
    // false.
    for (std::size_t i = 0; i < agents_.size(); ++i) accrue(agents_[i], atMs, &periods_[i]);
    live_ = false;
}

void DayTotals::accrue(AgentDay& agent, int64_t untilMs, std::vector<DayPeriod>* periods) const {
    // The start is clamped to the shift start; for example, countedFrom 1000, shift 5000 and until
    // 8000 count 3000 ms. countedFromMs advances even when nothing is counted, so later counting
    // starts from here.
    const int64_t fromMs = std::max(agent.countedFromMs, shiftStartMs_);
    agent.countedFromMs = std::max(agent.countedFromMs, untilMs);
    const int32_t mode = agent.modeCode;
    if (!live_ || mode < 0 || mode >= AgentDayFigures::kModeSlots || untilMs <= fromMs) return;
    const int64_t spell = untilMs - fromMs;
    if (periods != nullptr) {
        // A stretch in the same mode that meets the last one extends it; after a gap or a mode
        // change a new stretch begins.
        if (!periods->empty() && periods->back().modeCode == mode &&
            periods->back().endMs == fromMs) {
            periods->back().endMs = untilMs;
        } else {
            periods->push_back({fromMs, untilMs, mode});
        }
    }
    agent.figures.msInMode[mode] += spell;
    // Every mode except logged out adds to the logged-in time.
    if (mode != kModeLoggedOut) agent.figures.loggedInMs += spell;
    if (mode == kModeAcd) {
        agent.acd.totalMs += spell;
        // A period is counted once, at its first accrual; ACD accrued as 10 s, 20 s and 30 s gives
        // a count of 1 and a total of 60 s.
        if (!agent.acdCounted) ++agent.acd.count;
        agent.acdCounted = true;
    } else if (isAfterCall(mode)) {
        agent.afterCall.totalMs += spell;
        if (!agent.afterCallCounted) ++agent.afterCall.count;
        agent.afterCallCounted = true;
    }
}

void DayTotals::finish(AgentDay& agent, int64_t nowMs) {
    agent.figures.averageAcdMs = averageOf(agent.acd.totalMs, agent.acd.count);
    agent.figures.averageAfterCallMs = averageOf(agent.afterCall.totalMs, agent.afterCall.count);
    // Known only after some ACD period has ended and while the agent is not in ACD now.
    const bool sinceKnown = agent.lastCallEndedMs >= 0 && agent.modeCode != kModeAcd;
    agent.figures.sinceLastCallMs = sinceKnown ? nowMs - agent.lastCallEndedMs : -1;
}

std::size_t DayTotals::agentFor(const HistoryEntry& entry) {
    // try_emplace gives a new id the next index. agents_ and periods_ grow together, so that index
    // serves both.
    auto [place, added] = index_.try_emplace(entry.agentId.c_str(), agents_.size());
    if (added) {
        periods_.emplace_back();
        agents_.emplace_back();
        agents_.back().figures.agentId = entry.agentId;
        // Counting starts at the first entry, so no earlier time counts for the agent.
        agents_.back().countedFromMs = entry.receivedMs;
    }
    // The name is taken again from every entry.
    agents_[place->second].figures.name = entry.name;
    return place->second;
}
