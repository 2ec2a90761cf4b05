// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include "link/link_state.h"
#include "link/reconnector.h"
#include "link/server_link.h"

// -reconnect beside the server link: a Reconnector that hears the link's events as one of its
// observers and starts it again through its restart entry point. Made only with the switch;
// without it the link behaves as it always has.
class LinkReconnection final : private ReconnectTarget {
  public:
    LinkReconnection(ServerLink& link, OneShotTimer& timer, LinkState& state,
                     std::function<double()> randomFraction = randomJitterFraction);
    LinkReconnection(const LinkReconnection&) = delete;
    LinkReconnection& operator=(const LinkReconnection&) = delete;

    // The timer's expiry: the wait for a reply or the countdown goes on, or the next attempt
    // runs.
    void timerFired() { reconnector_.timerFired(); }

  private:
    bool reconnect() override { return link_.restart(); }
    void abandonAttempt(const char* reason) override { link_.abandonAttempt(reason); }

    ServerLink& link_;
    Reconnector reconnector_;
};
