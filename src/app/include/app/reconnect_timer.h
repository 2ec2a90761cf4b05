// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "link/reconnector.h"

// The reconnection's one-shot timer on the window thread.
class ReconnectTimer final : public QObject, public OneShotTimer {
  public:
    ReconnectTimer(QObject& owner, std::function<void()> fired);

    void startOnce(int32_t milliseconds) override { timer_.start(milliseconds); }
    void stop() override { timer_.stop(); }

  private:
    QTimer timer_;
};
