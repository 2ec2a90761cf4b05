// SPDX-License-Identifier: MIT
#include "app/grid/grid_model.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <algorithm>

#include "app/grid/bgr_colour.h"

namespace {

constexpr int32_t kColumnsAsCreated = 7;
// These are the alignment codes of the seven columns as created.
constexpr std::array<int16_t, kColumnsAsCreated> kAlignmentsAsCreated = {
    GridModel::kAlignLeft,  GridModel::kAlignLeft,   GridModel::kAlignCentre,
    GridModel::kAlignRight, GridModel::kAlignCentre, GridModel::kAlignCentre,
    GridModel::kAlignLeft};

Qt::Alignment alignmentOf(int16_t code) {
    if (code < 0 || code > 8) return Qt::AlignLeft | Qt::AlignVCenter;
    constexpr Qt::Alignment kHorizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    constexpr Qt::Alignment kVertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // A code from 0 to 8 picks its horizontal part by code / 3 and its vertical part by code % 3.
    // For example, 5 gives centred and bottom, and any other code gives left and vertically
    // centred.
    return kHorizontal[code / 3] | kVertical[code % 3];
}

// Right-aligned cells are shown without their leading blanks: the blanks only pad a text to a
// fixed width, and in a proportional font they would push the digits out of a narrow column.
// The cell keeps its text as written.
const char* shownText(const char* text, int16_t alignmentCode) {
    if (alignmentOf(alignmentCode) & Qt::AlignRight) {
        while (*text == ' ') ++text;
    }
    return text;
}

// Only the style is set: the view's own font fills in the rest.
QFont italicFont() {
    QFont font;
    font.setItalic(true);
    return font;
}

QString heldSinceText(uint32_t since) {
    // The value is read as seconds since the epoch and shown as a time of day in local time.
    const QDateTime start = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(since));
    return QStringLiteral("on hold since ") + start.toString(QStringLiteral("hh:mm:ss"));
}

}  // namespace

// Store row 0 holds the column captions, so the store starts with one row and no data rows.
GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent), store_(1, kColumnsAsCreated) {
    resetAlignments(0);
}

bool GridModel::setText(int32_t row, int32_t column, const char* text) {
    // The store refuses a cell outside the current rows and columns, and then nothing is
    // announced.
    if (!store_.setText(row, column, text)) return false;
    cellsChanged(row, row, column, column);
    return true;
}

bool GridModel::setForeColour(int32_t row, int32_t column, uint32_t colour) {
    return changeCell(row, column, [colour](CellStore::Cell& cell) { cell.fore = colour; });
}

bool GridModel::setBackColour(int32_t row, int32_t column, uint32_t colour) {
    return changeCell(row, column, [colour](CellStore::Cell& cell) { cell.back = colour; });
}

// Most rows are drawn again without a change of hold: only a change is announced.
bool GridModel::setHeldSince(int32_t row, int32_t column, uint32_t since) {
    const CellStore::Cell* cell = store_.cell(row, column);
    if (cell == nullptr) return false;
    // An unchanged hold counts as success without any change being signalled.
    if (cell->heldSince == since) return true;
    return changeCell(row, column,
                      [since](CellStore::Cell& changed) { changed.heldSince = since; });
}

// Model rows are store rows less one, because store row 0 is the header. Growing from 3 to 5 store
// rows inserts model rows 2 to 3, and shrinking from 5 to 3 removes those same rows.
bool GridModel::setRowCount(int32_t rows) {
    const int32_t before = store_.rowCount();
    if (rows < 1 || rows > CellStore::kMaxRows) return false;
    if (rows < before) {
        beginRemoveRows(QModelIndex(), rows - 1, before - 2);
        store_.setRowCount(rows);
        endRemoveRows();
    } else if (rows > before) {
        beginInsertRows(QModelIndex(), before - 1, rows - 2);
        store_.setRowCount(rows);
        endInsertRows();
    }
    return true;
}

// Columns map one to one, and the added columns take their alignments from resetAlignments before
// the insert is ended.
bool GridModel::setColumnCount(int32_t columns) {
    const int32_t before = store_.columnCount();
    if (columns < 1 || columns > CellStore::kMaxColumns) return false;
    if (columns < before) {
        beginRemoveColumns(QModelIndex(), columns, before - 1);
        store_.setColumnCount(columns);
        endRemoveColumns();
    } else if (columns > before) {
        beginInsertColumns(QModelIndex(), before, columns - 1);
        store_.setColumnCount(columns);
        resetAlignments(before);
        endInsertColumns();
    }
    return true;
}

bool GridModel::removeRow(int32_t row) {
    // Row 0 is the header and cannot be removed; store row r is model row r - 1.
    if (row < 1 || row >= store_.rowCount()) return false;
    beginRemoveRows(QModelIndex(), row - 1, row - 1);
    store_.removeRow(row);
    endRemoveRows();
    // Cells collected below the removed row moved up; widening the region keeps them covered.
    if (!changed_.empty() && changed_.bottom >= row) changed_.top = std::min(changed_.top, row);
    return true;
}

bool GridModel::alignment(int32_t column, int16_t& code) const {
    if (column < 0 || column >= store_.columnCount()) return false;
    code = alignments_[column];
    return true;
}

bool GridModel::setAlignment(int32_t column, int16_t code) {
    if (column < 0 || column >= store_.columnCount()) return false;
    alignments_[column] = code;
    // Only data rows are announced, so with no data rows the range is empty and nothing is
    // signalled.
    cellsChanged(1, store_.rowCount() - 1, column, column);
    return true;
}

void GridModel::suspendChangeSignals() {
    // While suspended, changes are only gathered into one region; they are announced when signals
    // resume.
    suspended_ = true;
}

void GridModel::resumeChangeSignals() {
    if (!suspended_) return;
    suspended_ = false;
    if (changed_.empty()) return;
    // The gathered region is clipped to the current size, since rows or columns may have gone
    // while signals were suspended.
    const CellRegion region = changed_.within(store_.rowCount(), store_.columnCount());
    changed_ = CellRegion{};
    if (!region.empty()) announce(region.top, region.bottom, region.left, region.right);
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // The model hides the header row, so it shows one row fewer than the store holds.
    return parent.isValid() ? 0 : store_.rowCount() - 1;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : store_.columnCount();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    const CellStore::Cell* cell = store_.cell(index.row() + 1, index.column());
    // The store row is the index's row plus one, which skips the header.
    if (!index.isValid() || cell == nullptr) return {};
    switch (role) {
        case Qt::DisplayRole:
            return serverText_.toDisplay(
                shownText(cell->text.c_str(), alignments_[index.column()]));
        case Qt::ForegroundRole:
            return colourOfBgr(cell->fore);
        case Qt::BackgroundRole:
            return colourOfBgr(cell->back);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignmentOf(alignments_[index.column()]));
        case Qt::FontRole:
            // A cell on hold is shown in italics and carries its start time as a tooltip.
            return cell->heldSince != 0 ? QVariant(italicFont()) : QVariant();
        case Qt::ToolTipRole:
            return cell->heldSince != 0 ? QVariant(heldSinceText(cell->heldSince)) : QVariant();
        default:
            return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Captions come from store row 0 and are always centred; the vertical header gets nothing.
    if (orientation != Qt::Horizontal) return {};
    const CellStore::Cell* cell = store_.cell(0, section);
    if (cell == nullptr) return {};
    if (role == Qt::DisplayRole) return serverText_.toDisplay(cell->text.c_str());
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Cells can be selected but are never editable.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void GridModel::cellsChanged(int32_t fromRow, int32_t toRow, int32_t fromColumn, int32_t toColumn) {
    // An empty row range is dropped; while signals are suspended, the range is only added to the
    // gathered region.
    if (fromRow > toRow) return;
    if (suspended_)
        changed_.add(fromRow, toRow, fromColumn, toColumn);
    else
        announce(fromRow, toRow, fromColumn, toColumn);
}

void GridModel::announce(int32_t fromRow, int32_t toRow, int32_t fromColumn, int32_t toColumn) {
    // Row 0 means the captions changed. For example, rows 0 to 3 signal the header and then model
    // rows 0 to 2.
    if (fromRow == 0) emit headerDataChanged(Qt::Horizontal, fromColumn, toColumn);
    const int32_t firstDataRow = std::max(fromRow, 1);
    if (firstDataRow <= toRow)
        emit dataChanged(index(firstDataRow - 1, fromColumn), index(toRow - 1, toColumn));
}

void GridModel::resetAlignments(int32_t fromColumn) {
    // Alignments are reset up to the store's largest column count, not just the current one.
    // Columns past the seventh start left-aligned.
    for (int32_t column = fromColumn; column < CellStore::kMaxColumns; ++column)
        alignments_[column] =
            column < kColumnsAsCreated ? kAlignmentsAsCreated[column] : kAlignLeft;
}
