// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QString>
#include <vector>

#include "app/tiles/tile_rows.h"

// What each tile shows above its duration (name, mode, colours, the alarm's frame), by its
// place in the order shown, as last handed on to be painted. A refresh writes every cell of
// every row again although mostly only the durations move: a tile whose face stays needs
// only its duration line painted again.
class TileFaces {
  public:
    // true when the tile in `row` shows the face it showed; otherwise remembers the new one.
    bool unchanged(int row, const Tile& tile);
    // The rows moved or went: every tile's face is new.
    void forget() { faces_.clear(); }

  private:
    struct Face {
        QString name;
        QString mode;
        QColor fore;
        QColor back;
        bool inAlarm = false;
        bool known = false;
    };

    std::vector<Face> faces_;
};
