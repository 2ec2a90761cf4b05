// SPDX-License-Identifier: MIT
#include "app/grid/cell_delegate.h"

#include <QPainter>

namespace {

// Light enough over any state colour for the text to stay readable.
constexpr int kOverlayAlpha = 56;

}  // namespace

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    // The style would fill a selected or current cell with its own colours.
    QStyleOptionViewItem plain(option);
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QStyledItemDelegate::paint(painter, plain, index);

    const QColor highlight = option.palette.color(QPalette::Active, QPalette::Highlight);
    const QRect cell = option.rect;
    painter->save();
    painter->setPen(highlight);
    if (option.state & QStyle::State_Selected) {
        QColor overlay = highlight;
        overlay.setAlpha(kOverlayAlpha);
        painter->fillRect(cell, overlay);
        // The row's frame: its top and bottom edge in every cell, so it reads as one band.
        painter->drawLine(cell.topLeft(), cell.topRight());
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    }
    // The keyboard's place: a frame round the current cell.
    if (option.state & QStyle::State_HasFocus) painter->drawRect(cell.adjusted(0, 0, -1, -1));
    painter->restore();
}
