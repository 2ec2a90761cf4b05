// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "settings/fixed_text.h"

inline constexpr const char* kDefaultWebHost = "127.0.0.1";

// The switches of the board's extensions, each off unless the command line turns it on. The
// window thread writes them at start-up; the parts that offer an extension read them.
struct ExtensionSettings {
    int32_t fitGrid = 0;          // -fit: the grid fills the window and follows its size
    int32_t reconnect = 0;        // -reconnect: a lost link starts again by itself
    int32_t sound = 0;            // -sound: the bell rings when an agent enters alarm
    int32_t serverTimes = 0;      // -servertimes: a new agent's duration from the server's count
    int32_t tiles = 0;            // -tiles: the agents as tiles filling the window
    int32_t history = 0;          // -history: every change kept in a file, and the day's totals
    int32_t webPort = 0;          // -web: the wallboard's port; 0 without a wallboard
    FixedText<15> webHost;        // -webhost: the wallboard's address (dotted IPv4)
    FixedText<127> webToken;      // -webtoken: what a viewer must give
    int32_t webHostTooLong = 0;   // -webhost was longer than its capacity
    int32_t webTokenTooLong = 0;  // -webtoken was longer than its capacity
};
