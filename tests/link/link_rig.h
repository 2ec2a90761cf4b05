// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/board_rig.h"
#include "link/loopback_connection.h"
#include "link/recording_agent_msg_target.h"
#include "link/server_link.h"
#include "support/temp_work_dir.h"

// The server link over a fake window and the board's fakes, with real TCP on 127.0.0.1.

// The host, port and refresh boxes, the four connection controls and timer 59.
class FakeLinkWindow final : public LinkWindow {
  public:
    std::string boxes[3];
    mutable int reads[3] = {};
    bool controlsEnabled = true;
    int32_t timerMilliseconds = 0;  // 0: not running
    int timerStops = 0;

    std::string& box(ConnectBox which) { return boxes[static_cast<int>(which)]; }
    void readBox(ConnectBox which, char* out, std::size_t capacity) const override {
        ++reads[static_cast<int>(which)];
        copyCut(out, capacity, boxes[static_cast<int>(which)].c_str());
    }
    void writeBox(ConnectBox which, const char* text) override { box(which) = text; }
    void setConnectControlsEnabled(bool enabled) override { controlsEnabled = enabled; }
    void startRefreshTimer(int32_t milliseconds) override { timerMilliseconds = milliseconds; }
    void stopRefreshTimer() override {
        timerMilliseconds = 0;
        ++timerStops;
    }
    // Runs the work in place; what the window would handle meanwhile runs after it.
    void runWhileWaiting(const std::function<void()>& work) override {
        ++waits;
        work();
        if (duringWait) duringWait();
    }
    int waits = 0;
    std::function<void()> duringWait;
};

struct LinkRig : BoardRig {
    FakeLinkWindow window;
    RecordingAgentMsgTarget mainWindow;
    ServerLink link{settings, window, messages, table, placement, log};

    LinkRig() { settings.mainWindow = &mainWindow; }

    void typeInto(const std::string& host, const std::string& port, const std::string& refresh) {
        window.box(ConnectBox::Host) = host;
        window.box(ConnectBox::Port) = port;
        window.box(ConnectBox::Refresh) = refresh;
    }
    // A good Start against `server`; the accepted peer end is returned.
    SocketHandle startAgainst(const LoopbackListener& server, const std::string& refresh = "2") {
        typeInto("127.0.0.1", std::to_string(server.port()), refresh);
        link.OnStart();
        return server.acceptPeer();
    }
    int dispatch(const char* text, int32_t kind) {
        char* block = new char[std::strlen(text) + 1];
        std::strcpy(block, text);
        return link.OnAgentMsg(block, kind);
    }
    bool connectionClosed() const {
        return link.readerArgs().socket != nullptr && link.readerArgs().socket->isClosed();
    }
};

inline int32_t refusedPort() {
    LoopbackListener closedAgain;
    return closedAgain.port();
}
