// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>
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

    void setTileSize(QSize size) { size_ = size; }
    // Whether the board colours states (-colors).
    void setStateColours(bool coloured) { coloured_ = coloured; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    const TileRows& rows_;
    QSize size_;
    bool coloured_ = false;
};
