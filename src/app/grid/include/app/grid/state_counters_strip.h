// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

#include "board/state_counters.h"

class CMsflexgrid1;
class QAction;

// The one-line strip under the grid with the state counters: a chip for each mode title
// shown ("ACD 23 · 0:14:05"), in the mode's colours when -colors is on, then the totals.
// It counts afresh when it is painted after the grid changed, so a stream of messages costs
// one count a frame and no timer of its own. A screen reader reads the same text as the
// strip's text, a status whose changes it is told of.
class StateCountersStrip final : public QWidget {
    Q_OBJECT

  public:
    StateCountersStrip(CMsflexgrid1& grid, StateCounters& counters);

    // The context menu's check item "State counters".
    QAction* action() const { return action_; }
    bool isShown() const { return shown_; }
    void setShown(bool shown);
    // Fitting the grid to the window turns the strip on; unfitting brings back the choice
    // made before.
    void followGridFit(bool fitted);

    // The text as painted and as read out, counted afresh if the grid changed.
    QString text();

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct ShownChip {
        QString text;
        QString widest;  // the title with the widest figures it may show
        QColor fore;
        QColor back;
    };

    void gridChanged();
    void recountIfChanged();
    QString joinedText() const;
    ShownChip shownChip(const StateCounters::Chip& chip) const;

    CMsflexgrid1& grid_;
    StateCounters& counters_;
    QAction* action_;
    bool shown_ = false;
    bool shownBeforeFit_ = false;
    bool changed_ = true;
    std::vector<ShownChip> chips_;
    QString totals_;
};
