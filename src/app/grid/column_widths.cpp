// SPDX-License-Identifier: MIT
#include "app/grid/column_widths.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int64_t kTwipsPerInch = 1440;
// Widths from a hand-written layout file may be absurd; this keeps Qt's arithmetic sane
// while the grid still reports the value it was given.
constexpr int64_t kMaxColumnPixels = 32767;

}  // namespace

int ColumnWidths::cellTextMargins(const QWidget& view) {
    // An item view's text keeps its style's focus frame margin and one pixel on each side.
    return 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
}

ColumnWidths::ColumnWidths(QHeaderView& header) : header_(header) {
    twips_.fill(kDefaultTwips);
}

void ColumnWidths::setTwips(int32_t column, int32_t twips) {
    twips_[column] = twips;
    showChange(column);
}

void ColumnWidths::scale(double ratio, int32_t columns) {
    for (int32_t column = 0; column < columns; ++column) {
        const double scaled = std::round(twips_[column] * ratio);
        twips_[column] = static_cast<int32_t>(std::clamp(scaled, 0.0, double{INT32_MAX}));
    }
}

void ColumnWidths::keepWhole(int32_t column) {
    wholeColumn_ = column;
    longestWholeText_ = 0;
}

void ColumnWidths::noteText(int32_t column, const char* text) {
    if (column != wholeColumn_) return;
    const char* shown = text + std::strspn(text, " ");
    const int length = static_cast<int>(std::strlen(shown));
    if (length <= longestWholeText_) return;
    longestWholeText_ = length;
    showChange(column);
}

void ColumnWidths::fontChanged(const QFont& font, int32_t columns) {
    font_ = font;
    if (fillPixels_ > 0) return fill(fillPixels_, columns);
    for (int32_t column = 0; column < columns; ++column) show(column);
}

void ColumnWidths::takeUsersWidth(int32_t column, int pixels) {
    if (showing_) return;
    const double own = pixels / fillRatio_;
    twips_[column] = static_cast<int32_t>(own * kTwipsPerInch / header_.logicalDpiX());
    // A drag cannot cut the whole column short: it springs back to its least width.
    if (column == wholeColumn_ && pixels < wholeColumnPixels()) show(column);
}

void ColumnWidths::fill(int pixels, int32_t columns) {
    fillPixels_ = pixels;
    fillColumns_ = columns;
    int64_t own = 0;
    for (int32_t column = 0; column < columns; ++column) own += ownPixels(column);
    fillRatio_ = pixels > own && own > 0 ? static_cast<double>(pixels) / own : 1.0;
    for (int32_t column = 0; column < columns; ++column) show(column);
}

void ColumnWidths::showChange(int32_t column) {
    if (fillPixels_ > 0 && column < fillColumns_)
        fill(fillPixels_, fillColumns_);
    else
        show(column);
}

int ColumnWidths::ownPixels(int32_t column) const {
    const int pixels = pixelsOf(twips_[column]);
    return column == wholeColumn_ ? std::max(pixels, wholeColumnPixels()) : pixels;
}

void ColumnWidths::show(int32_t column) {
    // The share of a filled width rounds down, so the columns never overrun it.
    const int pixels = static_cast<int>(ownPixels(column) * fillRatio_);
    if (header_.sectionSize(column) == pixels) return;
    showing_ = true;
    header_.resizeSection(column, pixels);
    showing_ = false;
}

int ColumnWidths::pixelsOf(int32_t twips) const {
    const int64_t pixels = static_cast<int64_t>(twips) * header_.logicalDpiX() / kTwipsPerInch;
    return static_cast<int>(std::min(pixels, kMaxColumnPixels));
}

// Digits are the widest characters the column's texts hold, so a row of zeros as long as the
// longest text measures room enough for any of them.
int ColumnWidths::wholeColumnPixels() const {
    if (longestWholeText_ == 0) return 0;
    const QString widest(longestWholeText_, QLatin1Char('0'));
    return QFontMetrics(font_).horizontalAdvance(widest) + cellTextMargins(header_);
}
