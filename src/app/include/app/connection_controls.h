// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "link/link_window.h"

class CMsflexgrid1;
class QLineEdit;
class QPushButton;
class QTimer;

// The main window as the server link sees it: Start, the host, port and refresh boxes, the
// refresh timer, and the wait for a connection during which the window stays alive.
class ConnectionControls final : public LinkWindow {
  public:
    struct Controls {
        QPushButton& start;
        QLineEdit& host;
        QLineEdit& port;
        QLineEdit& refresh;
    };

    ConnectionControls(const Controls& controls, QTimer& refreshTimer, const CMsflexgrid1& grid)
        : controls_(controls), refreshTimer_(refreshTimer), grid_(grid) {}

    void readBox(ConnectBox box, char* out, std::size_t capacity) const override;
    void writeBox(ConnectBox box, const char* text) override;
    void setConnectControlsEnabled(bool enabled) override;
    void startRefreshTimer(int32_t milliseconds) override;
    void stopRefreshTimer() override;
    void runWhileWaiting(const std::function<void()>& work) override;

  private:
    QLineEdit& box(ConnectBox which) const;

    Controls controls_;
    QTimer& refreshTimer_;
    const CMsflexgrid1& grid_;
};
