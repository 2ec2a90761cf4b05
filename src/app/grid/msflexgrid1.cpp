// SPDX-License-Identifier: MIT
#include "app/grid/msflexgrid1.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>

#include "app/grid/cell_delegate.h"
#include "app/grid/find_bar.h"
#include "app/grid/grid_model.h"
#include "app/grid/redraw_suspension.h"
#include "app/grid/repaint_pacer.h"
#include "app/grid/screen_area.h"
#include "app/grid/shown_rows_text.h"

CMsflexgrid1::CMsflexgrid1(QWidget* parent)
    : QTableView(parent),
      model_(new GridModel(this)),
      shownRows_(new SortedRows(*model_, this)),
      repaints_(new RepaintPacer(
          screenFrameMilliseconds(), [this](const CellRegion& cells) { repaintCells(cells); },
          this)),
      redraw_(new RedrawSuspension(*this, *model_)),
      sorting_(nullptr),
      toolTips_(*this),
      widths_(*horizontalHeader()),
      findBar_(new FindBar(*this, {0})) {
    setModel(shownRows_);
    setAccessibleName(QStringLiteral("agent grid"));
    setEditTriggers(NoEditTriggers);
    // Tab and Shift+Tab leave the grid for the next control in template order; the arrow
    // keys still walk its cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    // Users may drag a column's edge, or double-click it to fit the column to its texts.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(1);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int pixels) { widths_.takeUsersWidth(column, pixels); });
    connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this,
            &CMsflexgrid1::resizeColumnToContents);
    // A click on a column's caption steps the order shown.
    sorting_ = new GridSorting(*this, *shownRows_);
    horizontalHeader()->setHighlightSections(false);

    // Rows can be selected, to copy or look at; the selection leaves the state colours be.
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setItemDelegate(new CellDelegate(this));

    applyFont();
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &CMsflexgrid1::shownRowsChanged);
}

CMsflexgrid1::~CMsflexgrid1() = default;

bool CMsflexgrid1::setRowCount(int32_t rows) {
    redraw_->holdPainting();
    return model_->setRowCount(rows);
}

bool CMsflexgrid1::setColumnCount(int32_t columns) {
    redraw_->holdPainting();
    const int32_t before = getColumnCount();
    if (!model_->setColumnCount(columns)) return false;
    for (int32_t column = before; column < columns; ++column)
        widths_.setTwips(column, ColumnWidths::kDefaultTwips);
    return true;
}

int32_t CMsflexgrid1::getColumnCount() const {
    return model_->store().columnCount();
}

bool CMsflexgrid1::setCurrentRow(int32_t row) {
    if (row < 0 || row >= model_->store().rowCount()) return false;
    currentRow_ = row;
    return true;
}

bool CMsflexgrid1::setCurrentColumn(int32_t column) {
    if (column < 0 || column >= getColumnCount()) return false;
    currentColumn_ = column;
    return true;
}

void CMsflexgrid1::setRedraw(bool enabled) {
    if (enabled)
        redraw_->resume();
    else
        redraw_->suspend();
}

void CMsflexgrid1::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                               const QList<int>&) {
    CellRegion cells;
    cells.add(topLeft.row(), bottomRight.row(), topLeft.column(), bottomRight.column());
    repaints_->cellsChanged(cells);
}

// Rows may have gone since the cells were collected; whatever moved with a removed row lies
// in the area the view repaints for the removal anyway. Sorting again repaints everything.
void CMsflexgrid1::repaintCells(const CellRegion& cells) {
    emit shownRowsChanged();
    if (shownRows_->resortAfterChange(cells.left, cells.right)) return;
    const CellRegion shown = cells.within(shownRows_->rowCount(), shownRows_->columnCount());
    if (shown.empty()) return;
    QTableView::dataChanged(shownRows_->index(shown.top, shown.left),
                            shownRows_->index(shown.bottom, shown.right), {});
}

void CMsflexgrid1::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copySelectedRows(*this);
        return;
    }
    if (event->matches(QKeySequence::Find)) {
        findBar_->open();
        return;
    }
    QTableView::keyPressEvent(event);
}

// The table tells screen readers that their focus follows the current cell. While the keys go
// elsewhere (the find box moving the current row), that would take them away from the box.
void CMsflexgrid1::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (hasFocus())
        QTableView::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
}

// Taking the focus, or the program moving the current row, selects nothing: a selection is
// the user's own doing.
QItemSelectionModel::SelectionFlags CMsflexgrid1::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
    if (event == nullptr || event->type() == QEvent::FocusIn) return QItemSelectionModel::NoUpdate;
    return QTableView::selectionCommand(index, event);
}

void CMsflexgrid1::setFitted(bool fitted) {
    fitted_ = fitted;
    shareWidth();
}

void CMsflexgrid1::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    if (fitted_) shareWidth();
}

// A fitted grid's columns share the rows' width; others show their own widths.
void CMsflexgrid1::shareWidth() {
    if (layoutWork_.postpones(HeldLayoutWork::kWidths)) return;
    widths_.fill(fitted_ ? viewport()->width() : 0, getColumnCount());
}

void CMsflexgrid1::setFooter(QWidget* footer, bool shown) {
    footer_ = footer;
    footer->setVisible(shown);
    updateGeometries();
}

void CMsflexgrid1::setBanner(QWidget* banner, bool shown) {
    banner_ = banner;
    banner->setVisible(shown);
    updateGeometries();
}

void CMsflexgrid1::setPanel(QWidget* panel, PanelPlace place, bool shown) {
    panel_ = panel;
    panelPlace_ = place;
    panel->setVisible(shown);
    updateGeometries();
}

namespace {
QSize shownSize(const QWidget* widget) {
    return widget == nullptr || widget->isHidden() ? QSize(0, 0) : widget->sizeHint();
}

// The margins the table view gives its headers (the vertical one is hidden for good). Taken
// from the headers, not from the viewport, which holds the room of the parts below as well.
int headerHeightOf(const QHeaderView& header) {
    if (header.isHidden()) return 0;
    return std::clamp(header.sizeHint().height(), header.minimumHeight(), header.maximumHeight());
}
}  // namespace

// A part may belong to the window rather than the grid (to be a table of its own for screen
// readers); `inGrid` is in the grid's coordinates either way.
void CMsflexgrid1::placePart(QWidget& part, const QRect& inGrid) {
    QWidget* parent = part.parentWidget();
    if (parent == this || parent == nullptr) {
        part.setGeometry(inGrid);
        return;
    }
    part.setGeometry(QRect(mapTo(parent, inGrid.topLeft()), inGrid.size()));
    part.raise();
}

// The view sets its margins for the header; the banner, the footer and the panel take their
// room around the rows, and the header moves down under the banner.
void CMsflexgrid1::updateGeometries() {
    if (layoutWork_.postpones(HeldLayoutWork::kPlacing)) return;
    QTableView::updateGeometries();
    const int footerHeight = shownSize(footer_).height();
    const int bannerHeight = shownSize(banner_).height();
    const bool beside = panelPlace_ == PanelPlace::Beside;
    const QSize panelSize = shownSize(panel_);
    const int panelWidth = beside ? panelSize.width() : 0;
    const int panelHeight = beside ? 0 : panelSize.height();
    const int headerHeight = headerHeightOf(*horizontalHeader());
    const QMargins header(0, headerHeight, 0, 0);
    const QMargins wanted(panelWidth, headerHeight + bannerHeight, 0, footerHeight + panelHeight);
    if (wanted != viewportMargins()) setViewportMargins(wanted);
    if (wanted == header) return;
    const QRect rows = viewport()->geometry();
    horizontalHeader()->setGeometry(rows.left(), rows.top() - headerHeight, rows.width(),
                                    headerHeight);
    if (bannerHeight > 0) {
        banner_->setGeometry(rows.left() - panelWidth, rows.top() - headerHeight - bannerHeight,
                             rows.width() + panelWidth, bannerHeight);
    }
    if (footerHeight > 0)
        footer_->setGeometry(rows.left(), rows.bottom() + 1, rows.width(), footerHeight);
    if (panelWidth > 0) {
        placePart(*panel_, QRect(rows.left() - panelWidth, rows.top() - headerHeight, panelWidth,
                                 headerHeight + rows.height() + footerHeight));
    } else if (panelHeight > 0) {
        placePart(*panel_,
                  QRect(rows.left(), rows.bottom() + 1 + footerHeight, rows.width(), panelHeight));
    }
}

void CMsflexgrid1::holdLayoutWork(bool held) {
    // Changed captions are announced once too, unless a suspended redraw does that already.
    if (held) {
        layoutWork_.hold();
        if (!redraw_->isSuspended()) model_->suspendChangeSignals();
        return;
    }
    emit layoutHoldEnding();
    const unsigned due = layoutWork_.release();
    if (!redraw_->isSuspended()) model_->resumeChangeSignals();
    if ((due & HeldLayoutWork::kFont) != 0) applyFont();
    // The rows' width may have changed with their parts.
    const bool placed = (due & HeldLayoutWork::kPlacing) != 0;
    if (placed) updateGeometries();
    if ((due & HeldLayoutWork::kWidths) != 0 || (placed && fitted_)) shareWidth();
}

void CMsflexgrid1::flushPendingRepaints() {
    repaints_->flush();
}

bool CMsflexgrid1::setCellBackColour(uint32_t colour) {
    return model_->setBackColour(currentRow_, currentColumn_, colour);
}

bool CMsflexgrid1::setCellForeColour(uint32_t colour) {
    return model_->setForeColour(currentRow_, currentColumn_, colour);
}

bool CMsflexgrid1::getColumnAlignment(int32_t column, int16_t& code) const {
    return model_->alignment(column, code);
}

bool CMsflexgrid1::setColumnAlignment(int32_t column, int16_t code) {
    return model_->setAlignment(column, code);
}

bool CMsflexgrid1::getColumnWidth(int32_t column, int32_t& twips) const {
    if (column < 0 || column >= getColumnCount()) return false;
    twips = widths_.twips(column);
    return true;
}

bool CMsflexgrid1::setColumnWidth(int32_t column, int32_t twips) {
    if (column < 0 || column >= getColumnCount() || twips < 0) return false;
    redraw_->holdPainting();
    if (layoutWork_.postpones(HeldLayoutWork::kWidths)) {
        widths_.setTwipsUnshown(column, twips);
        return true;
    }
    widths_.setTwips(column, twips);
    return true;
}

const char* CMsflexgrid1::getCellText(int32_t row, int32_t column) const {
    const CellStore::Cell* cell = model_->store().cell(row, column);
    return cell == nullptr ? nullptr : cell->text.c_str();
}

// The agent id column, searched for every agent message, has keys of its own in the store.
int32_t CMsflexgrid1::findRowWithText(int32_t column, const char* text, std::size_t compared,
                                      int32_t firstRow, int32_t endRow) const {
    if (column != 0) return GridView::findRowWithText(column, text, compared, firstRow, endRow);
    return model_->store().findRowWithFirstColumn(text, compared, firstRow, endRow);
}

bool CMsflexgrid1::setCellText(int32_t row, int32_t column, const char* text) {
    if (!model_->setText(row, column, text)) return false;
    const char* stored = getCellText(row, column);
    if (row > 0) widths_.noteText(column, stored);
    return true;
}

bool CMsflexgrid1::setCellHeldSince(int32_t row, int32_t column, uint32_t since) {
    return model_->setHeldSince(row, column, since);
}

bool CMsflexgrid1::removeRow(int32_t row) {
    redraw_->holdPainting();
    return model_->removeRow(row);
}

float CMsflexgrid1::getFontSize() const {
    return font_.points();
}

void CMsflexgrid1::setFontSize(float points) {
    if (!std::isfinite(points) || points <= 0.0f) return;
    redraw_->holdPainting();
    // Every column grows or shrinks with the font, so that what fitted still fits.
    widths_.scale(static_cast<double>(points) / font_.points(), getColumnCount());
    font_.setPoints(points);
    if (layoutWork_.postpones(HeldLayoutWork::kFont)) return;
    applyFont();
}

const ServerText& CMsflexgrid1::serverText() const {
    return model_->serverText();
}

GridView::PixelSize CMsflexgrid1::getWindowSize() const {
    return {width(), height()};
}

void CMsflexgrid1::setWindowSize(int32_t width, int32_t height) {
    if (fitted_ || width < 1 || height < 1) return;
    redraw_->holdPainting();
    resize(fitToScreens(width, height));
}

void CMsflexgrid1::applyFont() {
    widths_.fontChanged(font_.applyTo(*this), getColumnCount());
}

void CMsflexgrid1::keepColumnWhole(int32_t column) {
    widths_.keepWhole(column);
    for (int32_t row = 1; row < model_->store().rowCount(); ++row)
        widths_.noteText(column, getCellText(row, column));
}

bool CMsflexgrid1::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Paint) return timedPaint(event);
    if (event->type() != QEvent::ToolTip) return QTableView::viewportEvent(event);
    toolTips_.show(*static_cast<QHelpEvent*>(event));
    return true;
}

// The repaint pacer spaces repaints by what they cost on this machine now.
bool CMsflexgrid1::timedPaint(QEvent* event) {
    QElapsedTimer paint;
    paint.start();
    const bool handled = QTableView::viewportEvent(event);
    repaints_->painted(paint.nsecsElapsed());
    return handled;
}
