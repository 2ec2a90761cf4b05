// SPDX-License-Identifier: MIT
#include "app/reconnect_timer.h"

#include <utility>

ReconnectTimer::ReconnectTimer(QObject& owner, std::function<void()> fired)
    : QObject(&owner), timer_(this) {
    timer_.setObjectName(QStringLiteral("reconnectTimer"));
    // The timer fires once per start; with this object as context, the connection ends when the
    // object is destroyed.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, std::move(fired));
}
