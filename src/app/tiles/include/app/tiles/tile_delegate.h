// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QHash>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>

class TileRows;

// Paints an agent's tile: the mode's colours (or, without state colours, a neutral one), the
// name in bold, the mode, and the duration in its threshold colours, in italics while it
// counts the time on hold. An agent in alarm gets a thick frame in the tile's text colour,
// told across a room without telling colours apart. A selected tile shows a light overlay and
// a frame, the current one a frame, over its own colours, as the grid's rows do.
class TileDelegate final : public QStyledItemDelegate {
  public:
    TileDelegate(const TileRows& rows, QObject* parent);

    // The tiles' size and their texts' font: set before the tiles are painted.
    void setTileSize(QSize size, const QFont& font);
    // Where a tile shows its duration, for a refresh that changed only durations.
    QRect durationLine(const QRect& tile) const;
    // The area the view paints now: a tile of which only the duration line lies in it
    // paints only that line. Empty: every tile whole.
    void setPaintedArea(const QRegion& area) { paintedArea_ = area; }

    // Whether the board colours states (-colors).
    void setStateColours(bool coloured) { coloured_ = coloured; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    // A name or mode as it fits the tile, cut once and then remembered: a refresh paints
    // every tile again with the same names.
    const QString& fitted(const QString& text, const QFont& font) const;
    int textTop(const QRect& box) const;

    const TileRows& rows_;
    QSize size_;
    QFont plain_;
    QFont bold_;
    QFont italic_;
    int nameAscent_ = 0;
    int nameHeight_ = 0;
    int lineAscent_ = 0;
    int lineHeight_ = 0;
    bool coloured_ = false;
    mutable QHash<QString, QString> fittedTexts_;
    QRegion paintedArea_;
};
