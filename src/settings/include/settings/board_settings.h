// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "settings/fixed_text.h"

class AgentMsgTarget;

// The built-in server address: a private-network literal that nothing in the tests,
// demo or benchmarks ever connects to; they all pass -host127.0.0.1.
inline constexpr const char* kDefaultServerAddress = "10.77.0.15";
inline constexpr int32_t kDefaultServerPort = 5139;
inline constexpr int32_t kDefaultRefreshSeconds = 2;
inline constexpr const char* kDefaultWebHost = "127.0.0.1";

// The program-wide settings. The window thread writes it; the reader thread reads only
// mainWindow, which is set before any reader starts.
struct BoardSettings {
    FixedText<31> host;
    int32_t port = kDefaultServerPort;
    int32_t refreshSeconds = kDefaultRefreshSeconds;
    int32_t debug = 0;
    int32_t colors = 0;
    int32_t hideLoggedOut = 0;
    int32_t showHeldTime = 0;
    int32_t redrawSaveMode = 1;
    int32_t fitGrid = 0;          // -fit: the grid fills the window and follows its size
    int32_t reconnect = 0;        // -reconnect: a lost link starts again by itself
    int32_t sound = 0;            // -sound: the bell rings when an agent enters alarm
    int32_t serverTimes = 0;      // -servertimes: a new agent's duration from the server's count
    int32_t webPort = 0;          // -web: the wallboard's port; 0 without a wallboard
    FixedText<15> webHost;        // -webhost: the wallboard's address (dotted IPv4)
    FixedText<127> webToken;      // -webtoken: what a viewer must give
    int32_t webHostTooLong = 0;   // -webhost was longer than its capacity
    int32_t webTokenTooLong = 0;  // -webtoken was longer than its capacity
    AgentMsgTarget* mainWindow = nullptr;  // receives the reader thread's hand-overs
};
