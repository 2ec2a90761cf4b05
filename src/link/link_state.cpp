// SPDX-License-Identifier: MIT
#include "link/link_state.h"

#include <cstdio>

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// The local time of day `secondsAgo` before now, as seconds since midnight.
int64_t localSecondOfDay(const LocalDateTime& now, int64_t secondsAgo) {
    // Seconds since midnight minus the look-back can go below zero or past a day; C++ `%` keeps
    // the dividend's sign, hence the second modulo. Example: now 00:00:10, 30 s ago: 10 - 30 =
    // -20, -20 % 86400 = -20, +86400 = 86380, so 23:59:40.
    const int64_t second = now.hour * 3600 + now.minute * 60 + now.second - secondsAgo;
    return ((second % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
}

void formatTimeOfDay(int64_t secondOfDay, char* out, std::size_t size) {
    // 86380 gives 86380 / 3600 = 23, 86380 / 60 % 60 = 59, 86380 % 60 = 40, so "23:59:40".
    std::snprintf(out, size, "%02d:%02d:%02d", static_cast<int>(secondOfDay / 3600),
                  static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60));
}

}  // namespace

// Shows the current text at once; a null view is allowed, since show() checks for it.
void LinkState::setView(LinkStateView* view) {
    view_ = view;
    show();
}

void LinkState::linkStarted() {
    started_ = true;
    std::snprintf(text_, sizeof text_, "CONNECTED");
    enter(Phase::Connected);
}

void LinkState::registrationAccepted() {
    std::snprintf(text_, sizeof text_, "LIVE");
    enter(Phase::Live);
}

void LinkState::registrationRefused() {
    std::snprintf(text_, sizeof text_, "REFUSED");
    enter(Phase::Refused);
}

// The first ERROR report of a connection gives the time; the reader sends six of them, and
// after a refusal the closed connection's reports say nothing new.
void LinkState::linkLost() {
    // awaitingReply also enters Connected, so a loss while waiting for the reply still records its
    // time.
    if (phase_ != Phase::Connected && phase_ != Phase::Live) return;
    char since[16];
    // A look-back of 0 gives the time of day now.
    formatTimeOfDay(localSecondOfDay(clock_.localNow(), 0), since, sizeof since);
    std::snprintf(text_, sizeof text_, "DISCONNECTED since %s", since);
    enter(Phase::Disconnected);
}

void LinkState::reconnecting(int32_t secondsLeft, int32_t attempt) {
    // For example "RECONNECTING in 4 s (attempt 3)".
    std::snprintf(text_, sizeof text_, "RECONNECTING in %d s (attempt %d)", secondsLeft, attempt);
    enter(Phase::Reconnecting);
}

void LinkState::awaitingReply(int32_t seconds) {
    std::snprintf(text_, sizeof text_, "CONNECTED, no reply for %d s", seconds);
    // The phase stays Connected so that a later linkLost still takes the time of the loss.
    enter(Phase::Connected);
}

void LinkState::describeLastMessage(char* out, std::size_t size) const {
    // A stored time of 0 stands for no text recorded yet.
    if (lastTextSeconds_ == 0) {
        std::snprintf(out, size, "No message received yet");
        return;
    }
    char at[16];
    // The age in seconds is taken off the local time now: a text seen at 940 when the clock reads
    // 1000 shows as 60 s before now.
    const int64_t ago = clock_.nowSeconds() - lastTextSeconds_;
    formatTimeOfDay(localSecondOfDay(clock_.localNow(), ago), at, sizeof at);
    std::snprintf(out, size, "Last message %s", at);
}

void LinkState::describeWhatToDo(char* out, std::size_t size) const {
    // Other phases give an empty text.
    const char* text = "";
    if (phase_ == Phase::Disconnected) {
        text =
            "The connection to the server was lost. Restart the program to connect again; "
            "started with -reconnect, it connects again by itself.";
    } else if (phase_ == Phase::Refused) {
        text =
            "The server turned the registration down. Restart the program to try again; "
            "started with -reconnect, it tries again by itself.";
    }
    // Written through "%s", so the text is never read as a format.
    std::snprintf(out, size, "%s", text);
}

// Every change of phase repaints the view.
void LinkState::enter(Phase phase) {
    phase_ = phase;
    show();
}

void LinkState::show() {
    // The view gets the staleness with the text, so both are shown together.
    if (view_ != nullptr) view_->showLinkState(text_, stale());
}
