// SPDX-License-Identifier: MIT
#include "board/duration_alarms.h"

#include <cstdint>

// Finds the alarm slot from the record's place in the agent table. An active alarm whose mode
// start or code differs from the record's belongs to an earlier mode, so it is cleared first. Then
// an alarm is entered if the limit is above zero and the duration reaches it. With a limit of 300,
// 299 seconds enters nothing and 300 enters. Once entered, the alarm stays active until the mode
// changes, even if the duration drops.
bool DurationAlarms::check(const AgentRecord& record, int64_t duration) {
    const int32_t index = indexOf(record);
    if (index < 0) return false;
    AgentAlarm& alarm = alarms_[index];
    if (alarm.active && (alarm.modetime != record.modetime || alarm.modecode != record.modecode)) {
        clear(alarm);
    }
    const int32_t limit = limitFor(record);
    if (!alarm.active && limit > 0 && duration >= limit) enter(alarm, record);
    return alarm.active;
}

void DurationAlarms::rowsDrawn(bool fullRefresh) {
    // The hidden flags change only at a full refresh. Between refreshes the count can only move
    // when an alarm begins or ends.
    if (fullRefresh || changed_) {
        changed_ = false;
        const int32_t shown = countShown();
        if (shown != count_ && view_ != nullptr) view_->alarmCountChanged(shown);
        count_ = shown;
    }
    // Runs on every call, even when the count is not taken, so a bell the interval held back still
    // rings later.
    ringIfDue();
}

void DurationAlarms::acknowledge(const char* agentid) {
    const int32_t index = agents_.findAgent(agentid);
    if (index < 0 || !alarms_[index].active) return;
    AgentAlarm& alarm = alarms_[index];
    alarm.acknowledged = true;
    // Keeps bellsOwed_ equal to the number of alarms that have bellOwed set.
    if (alarm.bellOwed) --bellsOwed_;
    alarm.bellOwed = false;
}

bool DurationAlarms::acknowledged(const char* agentid) const {
    const int32_t index = agents_.findAgent(agentid);
    return index >= 0 && alarms_[index].active && alarms_[index].acknowledged;
}

// Records never move, so a record's place in the table is its index.
int32_t DurationAlarms::indexOf(const AgentRecord& record) const {
    if (agents_.count() == 0) return -1;
    const auto first = reinterpret_cast<std::uintptr_t>(&agents_.record(0));
    const auto at = reinterpret_cast<std::uintptr_t>(&record);
    // An address before the first record, or not on a record boundary, is not a table record.
    if (at < first || (at - first) % sizeof(AgentRecord) != 0) return -1;
    const std::uintptr_t index = (at - first) / sizeof(AgentRecord);
    return index < static_cast<std::uintptr_t>(agents_.count()) ? static_cast<int32_t>(index) : -1;
}

// Slot = ModeCode + 1, as for the colours; a code outside the table has no alarm.
int32_t DurationAlarms::limitFor(const AgentRecord& record) const {
    // For example, kModeReady (0) reads slot 1. A code out of range gives 0, which check treats as
    // no limit.
    if (record.modecode < 0 || record.modecode > kModeOther) return 0;
    return limits_.seconds[record.modecode + 1];
}

void DurationAlarms::enter(AgentAlarm& alarm, const AgentRecord& record) {
    // The mode start and code are stored so check can tell when the mode changes.
    alarm = {true, false, extensions_.sound != 0, record.modetime, record.modecode};
    if (alarm.bellOwed) ++bellsOwed_;
    changed_ = true;
}

void DurationAlarms::clear(AgentAlarm& alarm) {
    if (alarm.bellOwed) --bellsOwed_;
    // Resetting the alarm also drops its acknowledgement, so the next alarm needs a new one.
    alarm = {};
    changed_ = true;
}

int32_t DurationAlarms::countShown() const {
    int32_t shown = 0;
    for (int32_t index = 0; index < agents_.count(); ++index) {
        if (alarms_[index].active && agents_.record(index).hidden == 0) ++shown;
    }
    return shown;
}

void DurationAlarms::ringIfDue() {
    if (bellsOwed_ == 0) return;
    const int64_t now = clock_.nowSeconds();
    // If the last bell rang at 100, nothing rings before 110, and the owed count is kept until
    // then.
    if (now - lastBell_ < kBellIntervalSeconds) return;
    lastBell_ = now;
    // One bell answers for every alarm that owed one.
    for (AgentAlarm& alarm : alarms_) alarm.bellOwed = false;
    bellsOwed_ = 0;
    if (view_ != nullptr) view_->ringBell();
}
