// SPDX-License-Identifier: MIT
#include "board/count_filter.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "board/queue_names.h"

namespace {
// Marks a filter on one exact mode title instead of a state word.
constexpr const char* kModePrefix = "mode:";

struct StateWord {
    CountFilter::State state;
    const char* word;
};
// Used both ways: state to word when writing, word to state when reading. Title has no word here.
constexpr StateWord kStateWords[] = {
    {CountFilter::State::Any, "all"},
    {CountFilter::State::LoggedIn, "loggedin"},
    {CountFilter::State::Ready, "ready"},
    {CountFilter::State::OnCall, "oncall"},
    {CountFilter::State::AfterCall, "aftercall"},
    {CountFilter::State::NotReady, "notready"},
};

// A state without an entry, such as Title, gives "all". writeText never asks for Title.
const char* wordOf(CountFilter::State state) {
    for (const StateWord& entry : kStateWords) {
        if (entry.state == state) return entry.word;
    }
    return kStateWords[0].word;
}

// title is used only for State::Title. It is compared exactly with the record's stored mode, which
// may already be an auxiliary title.
bool inState(const AgentRecord& record, CountFilter::State state, const FixedText<15>& title) {
    const ModeGroup group = modeGroupOf(record);
    switch (state) {
        case CountFilter::State::Any:
            return true;
        case CountFilter::State::Title:
            return record.mode == title.c_str();
        case CountFilter::State::LoggedIn:
            return group != ModeGroup::LoggedOut;
        case CountFilter::State::Ready:
            return group == ModeGroup::Ready;
        case CountFilter::State::OnCall:
            return group == ModeGroup::OnCall;
        case CountFilter::State::AfterCall:
            return group == ModeGroup::AfterCall;
        case CountFilter::State::NotReady:
            return group == ModeGroup::NotReady;
    }
    // Reached only for a value outside the enumerators, and such a value passes.
    return true;
}
}  // namespace

// An empty queue matches every queue, so only the state decides.
bool CountFilter::passes(const AgentRecord& record) const {
    if (!queue.empty() && !hasQueueNamed(record.queues.c_str(), queue.c_str())) return false;
    return inState(record, state, title);
}

// For example, Ready with queue "sales" is written as "ready,sales". A title filter is written as
// "mode:" followed by the title. The text is built in 128 bytes and then cut to capacity.
void CountFilter::writeText(char* out, std::size_t capacity) const {
    if (empty()) {
        out[0] = '\0';
        return;
    }
    char text[128];
    if (state == State::Title) {
        std::snprintf(text, sizeof text, "%s%s,%s", kModePrefix, title.c_str(), queue.c_str());
    } else {
        std::snprintf(text, sizeof text, "%s,%s", wordOf(state), queue.c_str());
    }
    copyCut(out, capacity, text);
}

// Everything after the first comma, further commas included, becomes the queue. The filter is
// built in a local and copied only on success, so a refused text leaves *this unchanged.
bool CountFilter::readText(const char* text) {
    const char* comma = std::strchr(text, ',');
    if (comma == nullptr) return false;
    const std::string_view word(text, static_cast<std::size_t>(comma - text));
    CountFilter read;
    read.queue.assign(comma + 1);
    const std::string_view modePrefix(kModePrefix);
    // "mode:" with nothing after it is not a title. It falls through to the word lookup, which
    // refuses it.
    if (word.substr(0, modePrefix.size()) == modePrefix && word.size() > modePrefix.size()) {
        read.state = State::Title;
        const std::string_view title = word.substr(modePrefix.size());
        if (title.size() > decltype(read.title)::capacity) return false;
        std::memcpy(read.title.text, title.data(), title.size());
        read.title.text[title.size()] = '\0';
    } else {
        bool known = false;
        for (const StateWord& entry : kStateWords) {
            if (word == entry.word) {
                read.state = entry.state;
                known = true;
            }
        }
        if (!known) return false;
    }
    *this = read;
    return true;
}
