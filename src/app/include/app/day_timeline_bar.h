// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "history/day_totals.h"
#include "settings/colour_tables.h"

// An agent's day as a bar from the shift start to now: each stretch in its mode's colour
// (the board's Mode cell colours), the gaps while the link was down left empty. The pointer
// shows the time under it and the mode there.
class DayTimelineBar final : public QWidget {
  public:
    using ModeName = std::function<QString(int32_t modeCode)>;

    DayTimelineBar(QWidget& parent, const AgentColourTable& colours, ModeName modeName);

    void setDay(int64_t fromMs, int64_t toMs, std::vector<DayPeriod> periods);
    // What the pointer at `x` shows: the time, and the mode or that nothing was recorded (no
    // link, the board down, or the agent not yet heard of).
    QString textAt(int x) const;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    int xOf(int64_t ms) const;

    const AgentColourTable& colours_;
    ModeName modeName_;
    int64_t fromMs_ = 0;
    int64_t toMs_ = 1;
    std::vector<DayPeriod> periods_;
};
