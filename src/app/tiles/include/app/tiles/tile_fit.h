// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QSize>

// How big the tiles are and how many stand in a line. The tiles share the area: each as big
// as the area allows with every agent shown, their texts growing with them, down to a floor
// where every text is still kSmallestPoints and the longest duration and mode title are whole;
// below the floor they keep its size and the area scrolls.
struct TileFit {
    static constexpr double kSmallestPoints = 8.0;
    // Beyond this the tiles grow no more: a few agents do not make posters.
    static constexpr double kLargestPoints = 20.0;
    // Room round the texts inside a tile, in pixels: the selection frame and the alarm's
    // frame lie there. Above and below, the lines' own leading adds to it, so a pixel less
    // does there: at 1920x1080 that is the line of tiles that lets 400 agents fit with the
    // queue panel below them.
    static constexpr int kPadding = 4;
    static constexpr int kVerticalPadding = kPadding - 1;
    // The gap between neighbouring tiles, at each tile's right and bottom edge.
    static constexpr int kGap = 1;

    QSize tile;
    int columns = 1;
    double points = kSmallestPoints;
    bool scrolls = false;

    // `area` is the whole room of the view; `scrollBarWidth` is what a scroll bar takes from
    // it when the tiles do not all fit.
    static TileFit of(QSize area, int tiles, const QFont& font, int scrollBarWidth);
    // The least room a tile needs for its texts at this font's size, with its gap.
    static QSize tileNeeds(const QFont& font);
};
