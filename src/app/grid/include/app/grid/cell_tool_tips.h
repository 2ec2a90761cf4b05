// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QHelpEvent;
class QPoint;
class QTableView;

// The grid's tooltips: a cell that counts time on hold shows when the hold began; a cell whose
// text is cut short shows the whole text. Points are in the view's viewport pixels.
class CellToolTips {
  public:
    explicit CellToolTips(const QTableView& view) : view_(view) {}

    // The cell's tooltip: when it counts time on hold since when, else its cut-short text.
    QString textAt(const QPoint& at) const;
    // The whole text of the cell at `at` when the cell shows it cut short; empty otherwise.
    QString cutShortTextAt(const QPoint& at) const;

    // Shows the tooltip for the place the event asks about, or hides the one shown.
    void show(const QHelpEvent& event) const;

  private:
    const QTableView& view_;
};
