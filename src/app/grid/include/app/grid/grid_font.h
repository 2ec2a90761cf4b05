// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>

class QTableView;

// The grid's one font for all cells: Tahoma, or on a machine without it a sans font it has,
// at the size the program sets. The size is kept as set, so the font steps and the layout
// file keep their numbers; the font drawn is never larger than kLargestFontPoints.
class GridFont {
  public:
    GridFont();

    float points() const { return points_; }
    void setPoints(float points) { points_ = points; }

    // Gives `view` the font, its rows following the font's height; returns the font shown.
    QFont applyTo(QTableView& view) const;

  private:
    QString family_;
    float points_;
};
