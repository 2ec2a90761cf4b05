// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <array>
#include <cstdint>

#include "app/grid/cell_store.h"

class QHeaderView;
class QWidget;

// The columns' widths: in twips as the program sets and reads them, in pixels as the header
// shows them. They follow the font (a font step scales every width by the same ratio, so
// what fitted before still fits), users may drag them, and one column can be kept at least
// as wide as its longest text, so that it is never cut short.
class ColumnWidths {
  public:
    static constexpr int32_t kDefaultTwips = 960;
    static constexpr int32_t kNoColumn = -1;
    // Room `view` leaves on either side of a cell's text, together, as its style draws it
    // (Fusion leaves 8 pixels, the Windows styles less).
    static int cellTextMargins(const QWidget& view);

    explicit ColumnWidths(QHeaderView& header);

    int32_t twips(int32_t column) const { return twips_[column]; }
    void setTwips(int32_t column, int32_t twips);
    // The same without showing it yet: the next fill() or fontChanged() shows every column.
    void setTwipsUnshown(int32_t column, int32_t twips) { twips_[column] = twips; }
    // Every width times `ratio`, for a font step.
    void scale(double ratio, int32_t columns);

    // The column whose texts are never cut short; kNoColumn for none.
    void keepWhole(int32_t column);
    // A text written to `column`; widens the whole column when it is the longest, counted
    // without the leading blanks that right-aligned cells are shown without.
    void noteText(int32_t column, const char* text);
    void fontChanged(const QFont& font, int32_t columns);

    // A width the user dragged or double-clicked to, in pixels, taken in as twips.
    void takeUsersWidth(int32_t column, int pixels);

    // The columns share `pixels` in proportion to their own widths when those leave room
    // over; 0 shows them at their own widths.
    void fill(int pixels, int32_t columns);

  private:
    void show(int32_t column);
    // Shows `column`, or every column when they share a width, since one change moves all.
    void showChange(int32_t column);
    int ownPixels(int32_t column) const;
    int pixelsOf(int32_t twips) const;
    int wholeColumnPixels() const;

    QHeaderView& header_;
    std::array<int32_t, CellStore::kMaxColumns> twips_;
    int32_t wholeColumn_ = kNoColumn;
    int longestWholeText_ = 0;  // characters
    QFont font_;
    bool showing_ = false;
    int fillPixels_ = 0;       // the width the columns share, 0 for none
    int32_t fillColumns_ = 0;  // how many columns share it
    double fillRatio_ = 1.0;   // shown / own width, at least 1
};
