// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "board/state_counters.h"

class CMsflexgrid1;
class QAction;

// The strip under the grid with the state counters: a chip for each mode title shown
// ("ACD 23 · 0:14:05"), in the mode's colours when -colors is on, then the totals; one line,
// or a few where the chips need them.
// It counts afresh when it is painted after the grid changed, so a stream of messages costs
// one count a frame and no timer of its own. A screen reader reads the same text as the
// strip's text, a status whose changes it is told of. A click on a chip, or Enter on the chip
// chosen with the arrow keys, chooses its count.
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

    // What the rows are filtered by beyond the usual ("Sales, on a call"), said before the
    // totals while not empty, so the strip tells what it counts.
    void setFilterNote(const QString& note);
    // A chip's count chosen: told the chip's mode title as the server writes it.
    void onChipChosen(std::function<void(const char* title)> chosen);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    struct ShownChip {
        QString text;
        QString widest;  // the title with the widest figures it may show
        QColor fore;
        QColor back;
        QByteArray title;  // as the server writes it; empty for the shared last chip
    };

    // Where the chips lie at this width: each painted chip's left and line, and where the
    // ellipsis goes (x < 0: none).
    struct ChipPlaces {
        std::vector<QPoint> chips;
        QPoint ellipsis{-1, 0};
        int lines = 1;
    };

    ChipPlaces placeChips(int width) const;
    int blockHeight(int lines) const;
    void followLines(int lines);
    void gridChanged();
    // Shows the choice in the context menu and under the grid; a layout file's lines leave
    // that to the end of the file.
    void showChoice();
    void showHeldChoice();
    void chooseChip(int index);
    void recountIfChanged();
    QString joinedText() const;
    ShownChip shownChip(const StateCounters::Chip& chip) const;

    CMsflexgrid1& grid_;
    StateCounters& counters_;
    QAction* action_;
    bool shown_ = false;
    bool choiceHeld_ = false;  // a choice made while the grid held its layout work
    bool shownBeforeFit_ = false;
    bool changed_ = true;
    std::vector<ShownChip> chips_;
    std::vector<QRect> chipBoxes_;  // of the chips painted, in order
    int focusChip_ = 0;
    std::function<void(const char*)> chosen_;
    QString totals_;
    int lines_ = 1;
    QString filterNote_;
};
