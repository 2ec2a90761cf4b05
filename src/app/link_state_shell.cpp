// SPDX-License-Identifier: MIT
#include "app/link_state_shell.h"

#include "app/accessibility/status_accessibility.h"
#include "app/dialog_units.h"
#include "app/link_state_indicator.h"
#include "app/reconnect_timer.h"

void attachLinkState(QDialog& window, BoardCore& core, CMsflexgrid1& grid, QLineEdit& statusLine) {
    exposeAsStatus(statusLine);
    auto* indicator =
        new LinkStateIndicator(window, DialogUnits(window.font()), core.linkState, grid);
    core.linkState.setView(indicator);
    if (!core.settings.reconnect) return;
    // Both the timer and the core belong to the window, which outlives neither.
    auto* timer = new ReconnectTimer(window, [&core] { core.reconnector->timerFired(); });
    core.enableReconnection(*timer);
}
