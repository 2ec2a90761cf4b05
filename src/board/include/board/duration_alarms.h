// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "board/agent_record.h"
#include "board/agent_table.h"
#include "settings/alarm_table.h"
#include "settings/clock.h"
#include "settings/extension_settings.h"

// Where alarms reach the supervisor beyond the row's marker.
class AlarmView {
  public:
    virtual ~AlarmView() = default;
    // The number of shown agents in alarm changed.
    virtual void alarmCountChanged(int32_t agentsInAlarm) = 0;
    // -sound: the desktop bell.
    virtual void ringBell() = 0;
};

// Duration alarms: a shown agent whose duration (the one its row shows, so the held time
// with "Show held time") reaches its mode's alarm= limit is in alarm until its mode changes.
// Checked as rows are drawn, at every placement and refresh tick; no timer of its own, and
// nothing is done at all without alarm= lines. With -sound each alarm that is entered and not
// acknowledged rings the bell, at most once every 10 seconds for all of them together.
class DurationAlarms {
  public:
    static constexpr int64_t kBellIntervalSeconds = 10;

    DurationAlarms(const AlarmTable& limits, const ExtensionSettings& extensions,
                   const AgentTable& agents, const Clock& clock)
        : limits_(limits), extensions_(extensions), agents_(agents), clock_(clock) {}

    void setView(AlarmView* view) { view_ = view; }

    // Whether any alarm= line is in force; read once the options file is read.
    bool configured() const { return limits_.any(); }

    // `record` (of the agent table) is drawn with `duration`: whether it shows the marker.
    bool check(const AgentRecord& record, int64_t duration);
    // After a placement or a full refresh: the count of shown agents in alarm is passed on
    // when it may have changed (at a refresh, the filters may have hidden some), and a bell
    // that the interval held back rings once it may.
    void rowsDrawn(bool fullRefresh);

    // Space on the agent's row: the marker stays, the bell does not ring for it.
    void acknowledge(const char* agentid);
    bool acknowledged(const char* agentid) const;

    // The shown agents in alarm (hidden as of the last refresh do not count).
    int32_t agentsInAlarm() const { return count_; }

  private:
    struct AgentAlarm {
        bool active = false;
        bool acknowledged = false;
        bool bellOwed = false;
        uint32_t modetime = 0;  // of the mode the alarm belongs to
        int32_t modecode = 0;
    };

    int32_t indexOf(const AgentRecord& record) const;
    int32_t limitFor(const AgentRecord& record) const;
    void enter(AgentAlarm& alarm, const AgentRecord& record);
    void clear(AgentAlarm& alarm);
    int32_t countShown() const;
    void ringIfDue();

    const AlarmTable& limits_;
    const ExtensionSettings& extensions_;
    const AgentTable& agents_;
    const Clock& clock_;
    AlarmView* view_ = nullptr;
    AgentAlarm alarms_[AgentTable::kCapacity];
    int32_t count_ = 0;
    bool changed_ = false;  // an alarm began or ended since the count was taken
    int32_t bellsOwed_ = 0;
    int64_t lastBell_ = INT64_MIN / 2;
};
