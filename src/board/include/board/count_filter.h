// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

#include "board/agent_record.h"
#include "board/mode_groups.h"
#include "settings/fixed_text.h"

// The filter a click on a count sets: only the agents behind that count. A state chip's
// count is the agents whose mode title is its title; a queue panel's count is the agents in
// one queue (its name matched whole among the queue field's names, unlike the queue filter
// box's part of the text), in the column's group of modes. Empty when no count was chosen.
struct CountFilter {
    enum class State {
        Any,       // every agent of the queue: the queue's name was chosen
        Title,     // a mode title: a state chip was chosen
        LoggedIn,  // a queue's "Logged in" count
        Ready,
        OnCall,
        AfterCall,
        NotReady,
    };

    FixedText<63> queue;  // empty: any queue
    State state = State::Any;
    FixedText<15> title;  // with State::Title

    bool empty() const { return queue.empty() && state == State::Any; }
    void clear() { *this = CountFilter{}; }
    // Whether the agent is behind the chosen count. Allocates nothing.
    bool passes(const AgentRecord& record) const;

    // The layout's form, "<state>,<queue>": the state is all, loggedin, ready, oncall,
    // aftercall, notready or mode:<title>; the queue runs to the end (empty: any queue). An
    // empty filter writes an empty text; out holds capacity + 1.
    void writeText(char* out, std::size_t capacity) const;
    // false (and the filter unchanged) for a text of no such form.
    bool readText(const char* text);
};
