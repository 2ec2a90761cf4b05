// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "history/day_totals.h"

// The wallboard's /api/day: every agent's day as JSON, times in whole seconds, null where
// there is no figure:
// {"agents":[{"id":"7001","name":"Ann Lee","loggedIn":3600,"ready":1200,"notReady":0,
//   "acd":1800,"afterCall":600,"aux":0,"other":0,"calls":9,"averageAcd":200,
//   "averageAfterCall":66,"sinceLastCall":40},...]}
std::string dayTotalsJson(const std::vector<AgentDayFigures>& agents);
