// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

#include "board/agent_table.h"
#include "board/row_renderer.h"
#include "settings/fixed_text.h"

// The queue panel's figures: one row per queue named in the queue fields of the agents the
// grid shows (an agent counts in each of its queues), with how many are logged in, ready, on
// a call, in after-call work and not ready, and who has been ready and on an ACD call the
// longest. Counted on the refresh tick from the agent table as the last full refresh left
// it, so the figures follow "Hide logged-out" and every filter of the rows.
class QueueFigures {
  public:
    // Queues beyond this many are not counted; overflowed() then says so.
    static constexpr int kMaxQueues = 128;

    struct Longest {
        int64_t seconds = 0;
        FixedText<63> agent;  // the agent's name, or its id when the name is empty
        bool any() const { return !agent.empty(); }
    };

    struct Queue {
        FixedText<63> name;
        int32_t loggedIn = 0;
        int32_t ready = 0;
        int32_t onCall = 0;     // ACD, INBOUND-NR, OUTBOUND-NR
        int32_t afterCall = 0;  // ACWIB, ACWOB
        int32_t notReady = 0;   // NOTREADY and the auxiliary modes
        Longest longestReady;
        Longest longestAcd;
    };

    QueueFigures(const AgentTable& table, const RowRenderer& renderer)
        : table_(table), renderer_(renderer) {}

    // Counts afresh, queues in name order.
    void recount();

    int queueCount() const { return queueCount_; }
    const Queue& queue(int index) const { return queues_[index]; }
    // The queue named `name`, or nullptr.
    const Queue* find(std::string_view name) const;
    bool overflowed() const { return overflowed_; }

  private:
    void countAgent(const AgentRecord& record);
    int indexOf(std::string_view name) const;
    Queue* queueFor(std::string_view name);
    static void countMode(Queue& queue, const AgentRecord& record, int64_t seconds);

    const AgentTable& table_;
    const RowRenderer& renderer_;
    Queue queues_[kMaxQueues];
    int queueCount_ = 0;
    bool overflowed_ = false;
};
