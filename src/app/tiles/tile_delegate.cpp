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
constexpr int kGap = TileFit::kGap;

// A tile whose colours are exactly black on white is painted like an uncoloured one: paint() below
// turns it neutral, for the mode's colours and for the duration's alike.
bool isBlackOnWhite(const QColor& fore, const QColor& back) {
    return fore == QColor(Qt::black) && back == QColor(Qt::white);
}

// The frame lies in the padding round the texts: max(2, 4 - 1) is 3 pixels with kPadding at 4.
// QRect's bottom() and right() are the last pixel inside, hence the +1 when placing the lower and
// right bars.
void paintAlarmFrame(QPainter& painter, const QRect& tile, const QColor& ink) {
    const int width = std::max(2, TileFit::kPadding - 1);
    painter.fillRect(tile.left(), tile.top(), tile.width(), width, ink);
    painter.fillRect(tile.left(), tile.bottom() + 1 - width, tile.width(), width, ink);
    painter.fillRect(tile.left(), tile.top(), width, tile.height(), ink);
    painter.fillRect(tile.right() + 1 - width, tile.top(), width, tile.height(), ink);
}

// A selected tile gets a translucent wash of the highlight and an inner outline one pixel in; the
// current tile with focus gets the outer outline. drawRect with a one-pixel pen reaches one pixel
// past the rectangle's width and height, so the -1 and -2 keep both outlines inside the tile.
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

// Returning early keeps the elided texts. Any other size or font empties them, since where a name
// is cut depends on both.
void TileDelegate::setTileSize(QSize size, const QFont& font) {
    if (size == size_ && font == plain_) return;
    size_ = size;
    plain_ = font;
    bold_ = font;
    bold_.setBold(true);
    italic_ = font;
    italic_.setItalic(true);
    const QFontMetrics boldMetrics(bold_);
    const QFontMetrics metrics(font);
    nameAscent_ = boldMetrics.ascent();
    nameHeight_ = boldMetrics.height();
    lineAscent_ = metrics.ascent();
    lineHeight_ = metrics.height();
    fittedTexts_.clear();
}

// Every tile has the same size, set by setTileSize.
QSize TileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return size_;
}

// The cache key starts with 'b' or 'p', so a name cut in bold and the same text cut in plain stay
// apart. The room is the tile less its gap and the padding on both sides: a 120-pixel tile leaves
// 120 - 1 - 8 = 111 pixels.
const QString& TileDelegate::fitted(const QString& text, const QFont& font) const {
    // Names come and go over a day: the remembered ones are few hundred, never more than this.
    constexpr qsizetype kMostRemembered = 4096;
    const QString key = font.bold() ? QLatin1Char('b') + text : QLatin1Char('p') + text;
    auto found = fittedTexts_.constFind(key);
    if (found != fittedTexts_.constEnd()) return *found;
    // When full, every remembered text goes at once, and the texts still in use are cut again as
    // they are painted.
    if (fittedTexts_.size() >= kMostRemembered) fittedTexts_.clear();
    const int room = size_.width() - kGap - 2 * TileFit::kPadding;
    return *fittedTexts_.insert(key, QFontMetrics(font).elidedText(text, Qt::ElideRight, room));
}

// Three lines, the name's in bold, centred in the tile as one block.
int TileDelegate::textTop(const QRect& box) const {
    // For example, a box 60 high with a name line of 16 and two lines of 14 has a block of 44, so
    // the name starts (60 - 44) / 2 = 8 pixels down. A box too low for the block still starts the
    // texts kVerticalPadding down.
    const int block = nameHeight_ + 2 * lineHeight_;
    return box.top() + std::max(TileFit::kVerticalPadding, (box.height() - block) / 2);
}

// This is the same third line that paint() draws the duration on, so the view can ask for only
// this strip to be painted again.
QRect TileDelegate::durationLine(const QRect& tile) const {
    const QRect box = tile.adjusted(0, 0, -kGap, -kGap);
    return QRect(box.left(), textTop(box) + nameHeight_ + lineHeight_, box.width(), lineHeight_);
}

void TileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const QRect box = option.rect.adjusted(0, 0, -kGap, -kGap);
    const int left = box.left() + TileFit::kPadding;
    const int top = textTop(box);
    const int modeTop = top + nameHeight_;
    const int durationTop = modeTop + lineHeight_;
    const QRect aboveDuration(box.left(), box.top(), box.width(), durationTop - box.top());
    // An empty painted area (outside a paint event) paints the whole tile. So does any painted
    // area that reaches above the duration line; otherwise only the duration is read and drawn.
    const bool whole = paintedArea_.isEmpty() || paintedArea_.intersects(aboveDuration);
    const Tile tile = whole ? rows_.tileAt(index.row()) : rows_.colouredDurationAt(index.row());
    const bool neutral = !coloured_ || isBlackOnWhite(tile.fore, tile.back);
    const QColor ink = neutral ? kNeutralFore : tile.fore;
    painter->save();
    painter->setPen(ink);
    if (whole) {
        painter->fillRect(box, neutral ? kNeutralBack : tile.back);
        painter->setFont(bold_);
        painter->drawText(QPoint(left, top + nameAscent_), fitted(tile.name, bold_));
        painter->setFont(plain_);
        painter->drawText(QPoint(left, modeTop + lineAscent_), fitted(tile.mode, plain_));
    } else {
        // Only the duration strip is cleared: the name and mode above it stay as they were
        // painted.
        painter->fillRect(durationLine(option.rect), neutral ? kNeutralBack : tile.back);
    }
    painter->setFont(plain_);

    // The duration's threshold colours, where the board sets any, on its own line.
    if (coloured_ && !isBlackOnWhite(tile.durationFore, tile.durationBack)) {
        painter->fillRect(QRect(box.left(), durationTop, box.width(), lineHeight_),
                          tile.durationBack);
        painter->setPen(tile.durationFore);
    }
    if (tile.held) painter->setFont(italic_);
    // The "! " marker is counted in the widest duration that TileFit makes room for.
    painter->drawText(QPoint(left, durationTop + lineAscent_),
                      tile.inAlarm ? QStringLiteral("! ") + tile.duration : tile.duration);

    // The frame and then the selection are drawn after the texts, so they lie over the padding and
    // over the tile's fill.
    if (tile.inAlarm) paintAlarmFrame(*painter, box, ink);
    paintSelection(*painter, option, box);
    painter->restore();
}
