// SPDX-License-Identifier: MIT
#include "app/grid/cell_delegate.h"

#include <QPainter>
#include <algorithm>

#include "board/duration_text.h"

namespace {

// Light enough over any state colour for the text to stay readable.
constexpr int kOverlayAlpha = 56;

bool showsAlarm(const QModelIndex& index) {
    const QString text = index.data(Qt::DisplayRole).toString();
    return !text.isEmpty() && text.at(0) == QLatin1Char(kAlarmMarker);
}

// An alarm is told across a room by its shape, not only by a colour: a thick frame in the
// cell's own text colour round the time, along the cell's edges where the text never is.
void frameAlarm(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QVariant fore = index.data(Qt::ForegroundRole);
    const QColor ink = fore.canConvert<QBrush>() ? fore.value<QBrush>().color()
                                                 : option.palette.color(QPalette::Text);
    // The text keeps a margin of a few pixels on its right; above, below and on the left
    // there is more room.
    const int width = std::max(3, option.rect.height() / 6);
    constexpr int kRightWidth = 2;
    const QRect cell = option.rect;
    painter.fillRect(cell.left(), cell.top(), cell.width(), width, ink);
    painter.fillRect(cell.left(), cell.bottom() + 1 - width, cell.width(), width, ink);
    painter.fillRect(cell.left(), cell.top(), width, cell.height(), ink);
    painter.fillRect(cell.right() + 1 - kRightWidth, cell.top(), kRightWidth, cell.height(), ink);
}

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
    if (showsAlarm(index)) frameAlarm(*painter, option, index);
    painter->restore();
}
