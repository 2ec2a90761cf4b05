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
// cell's own text colour round the time, and the marker in a solid badge of that colour.
void paintAlarm(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QVariant fore = index.data(Qt::ForegroundRole);
    const QColor ink = fore.canConvert<QBrush>() ? fore.value<QBrush>().color()
                                                 : option.palette.color(QPalette::Text);
    const QVariant back = index.data(Qt::BackgroundRole);
    const QColor paper = back.canConvert<QBrush>() ? back.value<QBrush>().color()
                                                   : option.palette.color(QPalette::Base);
    const QRect cell = option.rect;
    const int frame = std::max(2, cell.height() / 8);
    painter.setPen(QPen(ink, frame));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(cell.adjusted(frame / 2, frame / 2, -(frame + 1) / 2, -(frame + 1) / 2));
    const int side = cell.height() - 2 * frame;
    const QRect badge(cell.left() + 2 * frame, cell.top() + frame, side, side);
    painter.fillRect(badge, ink);
    QFont bold = option.font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(paper);
    painter.drawText(badge, Qt::AlignCenter, QString(QLatin1Char(kAlarmMarker)));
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
    if (showsAlarm(index)) paintAlarm(*painter, option, index);
    painter->restore();
}
