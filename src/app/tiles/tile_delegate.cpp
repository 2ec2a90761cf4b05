// SPDX-License-Identifier: MIT
#include "app/tiles/tile_delegate.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "app/tiles/tile_fit.h"
#include "app/tiles/tile_rows.h"

namespace {

// Without state colours: a light grey that sets the tiles apart from the window.
const QColor kNeutralBack(0xE4, 0xE6, 0xEA);
const QColor kNeutralFore(0x20, 0x20, 0x20);
// Light enough over any state colour for the text to stay readable.
constexpr int kOverlayAlpha = 56;
// The gap between neighbouring tiles.
constexpr int kGap = 1;

bool isBlackOnWhite(const QColor& fore, const QColor& back) {
    return fore == QColor(Qt::black) && back == QColor(Qt::white);
}

void paintAlarmFrame(QPainter& painter, const QRect& tile, const QColor& ink) {
    const int width = std::max(2, TileFit::kPadding - 1);
    painter.fillRect(tile.left(), tile.top(), tile.width(), width, ink);
    painter.fillRect(tile.left(), tile.bottom() + 1 - width, tile.width(), width, ink);
    painter.fillRect(tile.left(), tile.top(), width, tile.height(), ink);
    painter.fillRect(tile.right() + 1 - width, tile.top(), width, tile.height(), ink);
}

void paintSelection(QPainter& painter, const QStyleOptionViewItem& option, const QRect& tile) {
    const QColor highlight = option.palette.color(QPalette::Active, QPalette::Highlight);
    painter.setPen(highlight);
    if (option.state & QStyle::State_Selected) {
        QColor overlay = highlight;
        overlay.setAlpha(kOverlayAlpha);
        painter.fillRect(tile, overlay);
        painter.drawRect(tile.adjusted(1, 1, -2, -2));
    }
    if (option.state & QStyle::State_HasFocus) painter.drawRect(tile.adjusted(0, 0, -1, -1));
}

}  // namespace

TileDelegate::TileDelegate(const TileRows& rows, QObject* parent)
    : QStyledItemDelegate(parent), rows_(rows) {}

QSize TileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return size_;
}

void TileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const Tile tile = rows_.tileAt(index.row());
    const bool neutral = !coloured_ || isBlackOnWhite(tile.fore, tile.back);
    const QColor back = neutral ? kNeutralBack : tile.back;
    const QColor ink = neutral ? kNeutralFore : tile.fore;
    const QRect box = option.rect.adjusted(0, 0, -kGap, -kGap);
    painter->save();
    painter->fillRect(box, back);

    const QRect text =
        box.adjusted(TileFit::kPadding, TileFit::kPadding, -TileFit::kPadding, -TileFit::kPadding);
    QFont bold = option.font;
    bold.setBold(true);
    const int nameHeight = QFontMetrics(bold).height();
    const int lineHeight = QFontMetrics(option.font).height();
    QRect line(text.left(),
               text.top() + std::max(0, (text.height() - nameHeight - 2 * lineHeight) / 2),
               text.width(), nameHeight);
    painter->setPen(ink);
    painter->setFont(bold);
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(bold).elidedText(tile.name, Qt::ElideRight, line.width()));
    line.translate(0, nameHeight);
    line.setHeight(lineHeight);
    painter->setFont(option.font);
    painter->drawText(
        line, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(option.font).elidedText(tile.mode, Qt::ElideRight, line.width()));
    line.translate(0, lineHeight);

    // The duration's threshold colours, where the board sets any, on its own line.
    QColor durationInk = ink;
    if (coloured_ && !isBlackOnWhite(tile.durationFore, tile.durationBack)) {
        painter->fillRect(QRect(box.left(), line.top(), box.width(), line.height()),
                          tile.durationBack);
        durationInk = tile.durationFore;
    }
    QFont durationFont = option.font;
    durationFont.setItalic(tile.held);
    painter->setFont(durationFont);
    painter->setPen(durationInk);
    const QString duration = tile.inAlarm ? QStringLiteral("! ") + tile.duration : tile.duration;
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter, duration);

    if (tile.inAlarm) paintAlarmFrame(*painter, box, ink);
    paintSelection(*painter, option, box);
    painter->restore();
}
