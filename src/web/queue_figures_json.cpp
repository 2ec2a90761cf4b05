// SPDX-License-Identifier: MIT
#include "web/queue_figures_json.h"

#include "web/json_text.h"

namespace {
// Writes ,"key":value with its leading comma, so it may only follow a field already written.
void appendNumberField(std::string& out, const char* key, int64_t value) {
    out += ",\"";
    out += key;
    out += "\":";
    appendJsonNumber(out, value);
}

void appendLongest(std::string& out, const char* key, const QueueFigures::Longest& longest) {
    out += ",\"";
    out += key;
    out += "\":";
    // A queue with no such agent gets null in place of the object.
    if (!longest.any()) {
        out += "null";
        return;
    }
    out += "{\"agent\":";
    appendJsonString(out, longest.agent.c_str());
    appendNumberField(out, "seconds", longest.seconds);
    out += '}';
}

void appendQueue(std::string& out, const QueueFigures::Queue& queue) {
    // The queue's name comes first, so every later field can start with its comma.
    out += "{\"queue\":";
    appendJsonString(out, queue.name.c_str());
    appendNumberField(out, "loggedIn", queue.loggedIn);
    appendNumberField(out, "ready", queue.ready);
    appendNumberField(out, "onCall", queue.onCall);
    appendNumberField(out, "afterCall", queue.afterCall);
    appendNumberField(out, "notReady", queue.notReady);
    appendLongest(out, "longestReady", queue.longestReady);
    appendLongest(out, "longestAcd", queue.longestAcd);
    out += '}';
}
}  // namespace

// Replaces out with {"time":now,"queues":[...],"complete":b}, where complete is the negation of
// figures.overflowed().
void writeQueueFiguresJson(const QueueFigures& figures, int64_t now, std::string& out) {
    out.clear();
    out += "{\"time\":";
    appendJsonNumber(out, now);
    out += ",\"queues\":[";
    for (int at = 0; at < figures.queueCount(); ++at) {
        // A comma goes before every queue but the first; no queues gives "queues":[].
        if (at != 0) out += ',';
        appendQueue(out, figures.queue(at));
    }
    out += "],\"complete\":";
    appendJsonBool(out, !figures.overflowed());
    out += '}';
}
