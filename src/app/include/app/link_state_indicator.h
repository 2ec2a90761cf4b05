// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

#include "app/dialog_units.h"
#include "app/grid_dimmer.h"
#include "link/link_state.h"

// The link state in the main window, always shown: its text, the time of the last message
// in its tooltip, and the grid dimmed while the board is stale. Screen readers know it as
// "link state", a status whose changes they announce.
class LinkStateIndicator final : public QLabel, public LinkStateView {
  public:
    // Where it stands, in dialog units: the empty band right of the refresh box, between
    // Start and Exit above and the queue filter below, wide enough for its longest text.
    static constexpr QRect kPlaceUnits{206, 23, 179, 10};

    LinkStateIndicator(QWidget& dialog, const DialogUnits& units, const LinkState& state,
                       QAbstractScrollArea& grid);

    void showLinkState(const char* text, bool stale) override;
    // With -web: where the wallboard is served or why it is not, under the tooltip's time.
    void setWallboardLine(const QString& line) { wallboardLine_ = line; }

  protected:
    bool event(QEvent* event) override;

  private:
    const LinkState& state_;
    GridDimmer* dimmer_;  // owned by the grid's viewport
    QString wallboardLine_;
};
