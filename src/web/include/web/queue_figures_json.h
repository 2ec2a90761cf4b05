// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "board/queue_figures.h"

// The queue panel's figures as JSON for /api/queues, replacing `out`:
//   {"time":<board's seconds>,"queues":[{"queue":"Sales","loggedIn":3,"ready":1,"onCall":2,
//    "afterCall":0,"notReady":0,"longestReady":{"agent":"Ann Lee","seconds":300},
//    "longestAcd":null},...],"complete":true}
// Queues come in name order; "complete" is false when some queues were beyond the count's
// capacity and left out.
void writeQueueFiguresJson(const QueueFigures& figures, int64_t now, std::string& out);
