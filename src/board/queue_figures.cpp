// SPDX-License-Identifier: MIT
#include "board/queue_figures.h"

#include <algorithm>
#include <cstring>

#include "board/mode_groups.h"
#include "board/queue_names.h"

namespace {
// Orders names by their bytes, for the std::sort in recount.
bool nameComesFirst(const QueueFigures::Queue& a, const QueueFigures::Queue& b) {
    return std::strcmp(a.name.c_str(), b.name.c_str()) < 0;
}

// Ties go to the agent met first in the table, so the name does not flicker between them.
void keepLongest(QueueFigures::Longest& longest, const AgentRecord& record, int64_t seconds) {
    // Only a strictly longer time replaces the holder. An empty Longest takes any value, even 0 or
    // a negative one.
    if (longest.any() && seconds <= longest.seconds) return;
    longest.seconds = seconds;
    longest.agent.assign(record.agentname.empty() ? record.agentid.c_str()
                                                  : record.agentname.c_str());
}
}  // namespace

void QueueFigures::recount() {
    queueCount_ = 0;
    overflowed_ = false;
    for (int32_t index = 0; index < table_.count(); ++index) {
        const AgentRecord& record = table_.record(index);
        // Uses the hidden flags set by the last full refresh, so the figures follow what the grid
        // shows.
        if (record.hidden == 0) countAgent(record);
    }
    // Sorting comes after counting, because queueFor appends queues in the order they are first
    // met.
    std::sort(queues_, queues_ + queueCount_, nameComesFirst);
}

const QueueFigures::Queue* QueueFigures::find(std::string_view name) const {
    const int at = indexOf(name);
    return at >= 0 ? &queues_[at] : nullptr;
}

int QueueFigures::indexOf(std::string_view name) const {
    for (int at = 0; at < queueCount_; ++at) {
        if (name == queues_[at].name.c_str()) return at;
    }
    return -1;
}

void QueueFigures::countAgent(const AgentRecord& record) {
    // Taken once per agent and shared by all of its queues.
    const int64_t seconds = renderer_.durationOf(record);
    forEachQueueName(record.queues.c_str(), [&](std::string_view name) {
        // Is nullptr only once the panel is full. The agent's queues that are already known are
        // still counted.
        if (Queue* queue = queueFor(name)) countMode(*queue, record, seconds);
    });
}

QueueFigures::Queue* QueueFigures::queueFor(std::string_view name) {
    const int at = indexOf(name);
    if (at >= 0) return &queues_[at];
    // New names are dropped after 128 queues, but the queues already held keep counting.
    if (queueCount_ == kMaxQueues) {
        overflowed_ = true;
        return nullptr;
    }
    Queue& queue = queues_[queueCount_++];
    // Resets the slot, since it may still hold figures from an earlier recount.
    queue = Queue{};
    // The field is at most 255 characters, so a name always fits the buffer before the cut.
    char text[256];
    const std::size_t length = std::min(name.size(), sizeof text - 1);
    std::memcpy(text, name.data(), length);
    text[length] = '\0';
    queue.name.assign(text);
    return &queue;
}

void QueueFigures::countMode(Queue& queue, const AgentRecord& record, int64_t seconds) {
    const ModeGroup group = modeGroupOf(record);
    // Logged-out agents count in no figure, not even loggedIn.
    if (group == ModeGroup::LoggedOut) return;
    ++queue.loggedIn;
    switch (group) {
        case ModeGroup::Ready:
            ++queue.ready;
            keepLongest(queue.longestReady, record, seconds);
            break;
        case ModeGroup::OnCall:
            ++queue.onCall;
            // Only ACD feeds longestAcd; INBOUND-NR and OUTBOUND-NR count in onCall alone.
            if (record.modecode == kModeAcd) keepLongest(queue.longestAcd, record, seconds);
            break;
        case ModeGroup::AfterCall:
            ++queue.afterCall;
            break;
        case ModeGroup::NotReady:
            ++queue.notReady;
            break;
        case ModeGroup::LoggedOut:
        // A mode of no group counts as logged in but in no other figure.
        case ModeGroup::Other:
            break;
    }
}
