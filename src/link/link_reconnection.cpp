// SPDX-License-Identifier: MIT
#include "link/link_reconnection.h"

#include <utility>

// The reconnector is given this object as the target it calls to start the link again, so it never
// holds the link itself.
LinkReconnection::LinkReconnection(ServerLink& link, OneShotTimer& timer, LinkState& state,
                                   std::function<double()> randomFraction)
    : link_(link), reconnector_(*this, timer, state, std::move(randomFraction)) {
    // From here on the link reports losses and refusals on the status line only.
    link.setRestartedAfterLoss(true);
    // The reconnector hears every start, reply and loss of the link.
    link.addObserver(reconnector_);
}
