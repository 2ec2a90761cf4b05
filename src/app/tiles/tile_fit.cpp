// SPDX-License-Identifier: MIT
#include "app/tiles/tile_fit.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

// Three lines: name, mode, duration.
constexpr int kLines = 3;
// The widest duration a tile shows whole, with the alarm marker: days, hours, minutes,
// seconds (8 is among the widest digits in common faces).
const QString kWidestDuration = QStringLiteral("! 888 88:88:88");
// The widest of the modes' own titles: at the smallest size it is wider than the duration,
// and a tile only as wide as the duration cut it short. The auxiliary modes' titles the
// options file sets (up to 15 characters) may still be cut short, as long names are.
const QString kWidestModeTitle = QStringLiteral("OUTBOUND-NR");

QFont atPoints(QFont font, double points) {
    font.setPointSizeF(points);
    return font;
}

bool holds(QSize tile, QSize needed) {
    return tile.width() >= needed.width() && tile.height() >= needed.height();
}

// The largest size of the texts (in quarter points) at which a tile of this size holds them.
double largestPointsFor(QSize tile, const QFont& font, double upTo) {
    double points = std::max(upTo, TileFit::kSmallestPoints);
    while (points > TileFit::kSmallestPoints &&
           !holds(tile, TileFit::tileNeeds(atPoints(font, points))))
        points -= 0.25;
    return std::max(points, TileFit::kSmallestPoints);
}

}  // namespace

QSize TileFit::tileNeeds(const QFont& font) {
    QFont italic = font;
    italic.setItalic(true);
    QFont bold = font;
    bold.setBold(true);
    const int duration = std::max(QFontMetrics(font).horizontalAdvance(kWidestDuration),
                                  QFontMetrics(italic).horizontalAdvance(kWidestDuration));
    const int widest = std::max(duration, QFontMetrics(font).horizontalAdvance(kWidestModeTitle));
    const int lines = QFontMetrics(bold).height() + (kLines - 1) * QFontMetrics(font).height();
    return {widest + 2 * kPadding + kGap, lines + 2 * kVerticalPadding + kGap};
}

TileFit TileFit::of(QSize area, int tiles, const QFont& font, int scrollBarWidth) {
    const QSize floor = tileNeeds(atPoints(font, kSmallestPoints));
    TileFit fit;
    double bestScale = 0.0;
    const int mostColumns = std::max(1, area.width() / std::max(1, floor.width()));
    for (int columns = 1; columns <= std::min(std::max(tiles, 1), mostColumns); ++columns) {
        const int lines = (std::max(tiles, 1) + columns - 1) / columns;
        const QSize tile(area.width() / columns, area.height() / lines);
        if (!holds(tile, floor)) continue;
        const double scale =
            std::min(double(tile.width()) / floor.width(), double(tile.height()) / floor.height());
        if (scale <= bestScale) continue;
        bestScale = scale;
        fit.columns = columns;
        fit.tile = tile;
    }
    if (bestScale > 0.0) {
        const double largest = std::min(kSmallestPoints * bestScale, kLargestPoints);
        fit.points = largestPointsFor(fit.tile, font, largest);
        // A tile no bigger than its texts at their largest size: the rest of the area stays
        // empty rather than stretching a few tiles across it.
        const QSize most = tileNeeds(atPoints(font, kLargestPoints)) * 2;
        fit.tile = fit.tile.boundedTo(most);
        return fit;
    }
    // At the floor, in as many lines as it takes, under a scroll bar.
    fit.scrolls = true;
    fit.columns = std::max(1, (area.width() - scrollBarWidth) / std::max(1, floor.width()));
    fit.tile = QSize(std::max(floor.width(), (area.width() - scrollBarWidth) / fit.columns),
                     floor.height());
    return fit;
}
