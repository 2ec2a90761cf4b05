// SPDX-License-Identifier: MIT
#include "app/day_totals_json.h"

#include "web/json_text.h"

namespace {

// These keys pair with kDayModeGroups by position; the assert checks only that the counts match,
// not the order.
constexpr const char* kGroupKeys[] = {"ready", "notReady", "acd", "afterCall", "aux", "other"};
static_assert(std::size(kGroupKeys) == std::size(kDayModeGroups));

// A negative time means there is no figure and is written as null; otherwise the milliseconds
// become whole seconds, with the remainder dropped.
void appendSeconds(std::string& out, const char* key, int64_t ms) {
    out += ",\"";
    out += key;
    out += "\":";
    if (ms < 0) {
        out += "null";
    } else {
        appendJsonNumber(out, ms / kMillisecondsPerSecond);
    }
}

// Every field after id starts with its own comma, so id must stay first in the object.
void appendAgent(std::string& out, const AgentDayFigures& agent) {
    out += "{\"id\":";
    appendJsonString(out, agent.agentId.c_str());
    out += ",\"name\":";
    appendJsonString(out, agent.name.c_str());
    appendSeconds(out, "loggedIn", agent.loggedInMs);
    for (std::size_t i = 0; i < std::size(kDayModeGroups); ++i) {
        appendSeconds(out, kGroupKeys[i], agent.msIn(kDayModeGroups[i]));
    }
    out += ",\"calls\":";
    appendJsonNumber(out, agent.calls);
    appendSeconds(out, "averageAcd", agent.averageAcdMs);
    appendSeconds(out, "averageAfterCall", agent.averageAfterCallMs);
    appendSeconds(out, "sinceLastCall", agent.sinceLastCallMs);
    out += '}';
}

}  // namespace

// With no agents this gives {"agents":[]}; agents are separated by commas in the order given.
std::string dayTotalsJson(const std::vector<AgentDayFigures>& agents) {
    std::string out = "{\"agents\":[";
    for (std::size_t i = 0; i < agents.size(); ++i) {
        if (i > 0) out += ',';
        appendAgent(out, agents[i]);
    }
    out += "]}";
    return out;
}
