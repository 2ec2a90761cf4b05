// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

#include "link/link_observer.h"
#include "settings/clock.h"

// Where the link state is shown: a short text and whether the rows on the board are stale.
class LinkStateView {
  public:
    virtual ~LinkStateView() = default;
    // `stale`: a Start was made and the board is not live, so its rows may be out of date.
    virtual void showLinkState(const char* text, bool stale) = 0;
};

// The state of the link in the words the supervisor reads: "NOT CONNECTED", "CONNECTED",
// "LIVE", "REFUSED", "DISCONNECTED since hh:mm:ss", "RECONNECTING in 8 s (attempt 4)" or,
// with -reconnect, "CONNECTED, no reply for 12 s".
class LinkState final : public LinkObserver {
  public:
    static constexpr std::size_t kTextSize = 48;

    explicit LinkState(const Clock& clock) : clock_(clock) {}

    // Shows the current state at once and after every change.
    void setView(LinkStateView* view);

    void linkStarted() override;
    void registrationAccepted() override;
    void registrationRefused() override;
    void linkLost() override;
    void bodyReceived() override { lastTextSeconds_ = clock_.nowSeconds(); }
    void programEnding() override {}
    // A reconnection is due in `secondsLeft`; `attempt` counts from 1 since the link was lost.
    void reconnecting(int32_t secondsLeft, int32_t attempt);
    // Connected, and the registration has had no reply for `seconds`.
    void awaitingReply(int32_t seconds);

    const char* text() const { return text_; }
    bool stale() const { return started_ && phase_ != Phase::Live; }
    // "Last message hh:mm:ss", or that none came yet; built when asked, not per message.
    void describeLastMessage(char* out, std::size_t size) const;
    // After a loss or a refusal that nothing will mend by itself (no -reconnect), what
    // happened and what to do, in plain words; empty otherwise.
    void describeWhatToDo(char* out, std::size_t size) const;

  private:
    enum class Phase { NotConnected, Connected, Live, Refused, Disconnected, Reconnecting };

    void enter(Phase phase);
    void show();

    const Clock& clock_;
    LinkStateView* view_ = nullptr;
    Phase phase_ = Phase::NotConnected;
    bool started_ = false;
    int64_t lastTextSeconds_ = 0;  // 0: no text yet
    char text_[kTextSize] = "NOT CONNECTED";
};
