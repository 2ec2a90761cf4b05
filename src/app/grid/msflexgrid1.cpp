// SPDX-License-Identifier: MIT
#include "app/grid/msflexgrid1.h"

#include <QAbstractEventDispatcher>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/grid/cell_delegate.h"
#include "app/grid/find_bar.h"
#include "app/grid/grid_model.h"
#include "app/grid/repaint_pacer.h"
#include "app/grid/screen_area.h"
#include "app/grid/shown_rows_text.h"
#include "settings/font_points.h"

namespace {

constexpr float kFontPointsAsCreated = 9.75f;
constexpr int kRowPadding = 4;
constexpr qreal kUsualRefreshRate = 60.0;

// One frame of the screen, for pacing repaints; a rate the screen does not report sensibly
// counts as the usual 60 Hz.
int frameMilliseconds() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    qreal rate = screen != nullptr ? screen->refreshRate() : kUsualRefreshRate;
    if (!(rate >= 24.0 && rate <= 240.0)) rate = kUsualRefreshRate;
    return static_cast<int>(1000.0 / rate);
}

// Debian's fonts-wine package ships a Tahoma that the desktop's font list does not include;
// it keeps the grid's columns as wide as their captions need.
bool registerPackagedTahoma(const QString& tahoma) {
    const int id =
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
    return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(tahoma);
}

// The grid is made with Tahoma; a machine without it gets a sans font it has, at the same
// point size, so the font steps and the layout file keep their numbers.
QString sansFamily() {
    const QString tahoma = QStringLiteral("Tahoma");
    if (QFontDatabase::hasFamily(tahoma) || registerPackagedTahoma(tahoma)) return tahoma;
    QFont probe(QStringLiteral("Sans Serif"));
    probe.setStyleHint(QFont::SansSerif);
    return QFontInfo(probe).family();
}

}  // namespace

CMsflexgrid1::CMsflexgrid1(QWidget* parent)
    : QTableView(parent),
      model_(new GridModel(this)),
      shownRows_(new SortedRows(*model_, this)),
      repaints_(new RepaintPacer(
          frameMilliseconds(), [this](const CellRegion& cells) { repaintCells(cells); }, this)),
      fontFamily_(sansFamily()),
      fontSize_(kFontPointsAsCreated),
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
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CMsflexgrid1::stepShownSort);
    horizontalHeader()->setHighlightSections(false);

    // Rows can be selected, to copy or look at; the selection leaves the state colours be.
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setItemDelegate(new CellDelegate(this));

    applyFont();
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &CMsflexgrid1::shownRowsChanged);

    // Whatever the event loop would paint while painting is suspended (an expose, a scroll)
    // could show a half-written row: the first wake-up of the loop holds all painting.
    if (auto* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::awake, this,
                &CMsflexgrid1::holdPaintingWhileSuspended);
}

CMsflexgrid1::~CMsflexgrid1() = default;

bool CMsflexgrid1::setRowCount(int32_t rows) {
    holdPaintingWhileSuspended();
    return model_->setRowCount(rows);
}

bool CMsflexgrid1::setColumnCount(int32_t columns) {
    holdPaintingWhileSuspended();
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

// While suspended, cell changes are only collected: nothing asks for a paint, so resuming
// repaints just the cells that changed. Anything else (rows, columns, sizes, the event loop
// running) holds all painting, and resuming then repaints the whole grid once.
void CMsflexgrid1::setRedraw(bool enabled) {
    if (!enabled) {
        suspended_ = true;
        model_->suspendChangeSignals();
        return;
    }
    if (!suspended_) return;
    suspended_ = false;
    model_->resumeChangeSignals();
    if (paintingHeld_) {
        paintingHeld_ = false;
        setUpdatesEnabled(true);
    }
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
        copySelectedRows();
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

void CMsflexgrid1::copySelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& row : selectionModel()->selectedRows()) rows.push_back(row.row());
    if (rows.empty()) return;
    std::sort(rows.begin(), rows.end());
    QGuiApplication::clipboard()->setText(tabSeparatedRows(*model(), rows));
}

QByteArray CMsflexgrid1::shownRowsAsCsv(int secondsColumn, const QString& secondsCaption) const {
    return csvOfShownRows(*model(), secondsColumn, secondsCaption);
}

void CMsflexgrid1::setFindColumns(std::vector<int> columns) {
    findBar_->setColumns(std::move(columns));
}

FindBar& CMsflexgrid1::findBar() {
    return *findBar_;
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
    if (layoutHeld_) {
        widthsDue_ = true;
        return;
    }
    widths_.fill(fitted_ ? viewport()->width() : 0, getColumnCount());
}

void CMsflexgrid1::setFooter(QWidget* footer, bool shown) {
    footer_ = footer;
    footer->setVisible(shown);
    updateGeometries();
}

// The view sets its margins for the header; the footer takes its room below the rows.
void CMsflexgrid1::updateGeometries() {
    if (layoutHeld_) {
        geometriesDue_ = true;
        return;
    }
    QTableView::updateGeometries();
    const int footerHeight =
        footer_ == nullptr || footer_->isHidden() ? 0 : footer_->sizeHint().height();
    const QMargins margins = viewportMargins();
    if (margins.bottom() != footerHeight)
        setViewportMargins(margins.left(), margins.top(), margins.right(), footerHeight);
    if (footerHeight == 0) return;
    const QRect rows = viewport()->geometry();
    footer_->setGeometry(rows.left(), rows.bottom() + 1, rows.width(), footerHeight);
}

void CMsflexgrid1::holdLayoutWork(bool held) {
    layoutHeld_ = held;
    // Changed captions are announced once too, unless a suspended redraw does that already.
    if (held) {
        if (!suspended_) model_->suspendChangeSignals();
        return;
    }
    if (!suspended_) model_->resumeChangeSignals();
    doHeldLayoutWork();
}

// Measuring the header's texts for a new font or a new footer, or the screen's resolution for
// the columns' widths, takes up to milliseconds; a layout file of a million such lines would
// take an hour, so each is done once, at the end.
void CMsflexgrid1::doHeldLayoutWork() {
    if (std::exchange(fontDue_, false)) applyFont();
    if (std::exchange(geometriesDue_, false)) {
        updateGeometries();
        // The rows' width may have changed with their parts.
        widthsDue_ = widthsDue_ || fitted_;
    }
    if (std::exchange(widthsDue_, false)) shareWidth();
}

void CMsflexgrid1::flushPendingRepaints() {
    repaints_->flush();
}

void CMsflexgrid1::setSortKey(int32_t column, SortedRows::SortKeyReader reader) {
    shownRows_->setSortKey(column, reader);
}

void CMsflexgrid1::sortShownRows(int column, Qt::SortOrder order) {
    shownRows_->sortBy(column, order);
    showSortIndicator();
    showTopOfOrder();
}

void CMsflexgrid1::showTopOfOrder() {
    if (selectionModel()->hasSelection() && currentIndex().isValid()) {
        scrollTo(currentIndex());
        return;
    }
    scrollToTop();
}

void CMsflexgrid1::stepShownSort(int column) {
    shownRows_->stepSort(column);
    showSortIndicator();
    showTopOfOrder();
}

int CMsflexgrid1::shownSortColumn() const {
    return shownRows_->sortedColumn();
}

Qt::SortOrder CMsflexgrid1::shownSortOrder() const {
    return shownRows_->sortOrder();
}

void CMsflexgrid1::showSortIndicator() {
    const int column = shownRows_->sortedColumn();
    horizontalHeader()->setSortIndicatorShown(column != SortedRows::kUnsorted);
    if (column != SortedRows::kUnsorted)
        horizontalHeader()->setSortIndicator(column, shownRows_->sortOrder());
    emit shownSortChanged();
}

void CMsflexgrid1::holdPaintingWhileSuspended() {
    if (!suspended_ || paintingHeld_) return;
    paintingHeld_ = true;
    setUpdatesEnabled(false);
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
    holdPaintingWhileSuspended();
    if (layoutHeld_) {
        widths_.setTwipsUnshown(column, twips);
        widthsDue_ = true;
        return true;
    }
    widths_.setTwips(column, twips);
    return true;
}

const char* CMsflexgrid1::getCellText(int32_t row, int32_t column) const {
    const CellStore::Cell* cell = model_->store().cell(row, column);
    return cell == nullptr ? nullptr : cell->text.c_str();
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
    holdPaintingWhileSuspended();
    return model_->removeRow(row);
}

float CMsflexgrid1::getFontSize() const {
    return fontSize_;
}

void CMsflexgrid1::setFontSize(float points) {
    if (!std::isfinite(points) || points <= 0.0f) return;
    holdPaintingWhileSuspended();
    // Every column grows or shrinks with the font, so that what fitted still fits.
    widths_.scale(static_cast<double>(points) / fontSize_, getColumnCount());
    fontSize_ = points;
    if (layoutHeld_) {
        fontDue_ = true;
        return;
    }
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
    holdPaintingWhileSuspended();
    resize(fitToScreens(width, height));
}

void CMsflexgrid1::applyFont() {
    QFont font(fontFamily_);
    font.setPointSizeF(std::min(fontSize_, kLargestFontPoints));
    font.setWeight(QFont::Normal);
    setFont(font);
    // Rows keep a fixed height, which is what makes 400 rows cheap; it follows the font.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + kRowPadding);
    widths_.fontChanged(font, getColumnCount());
}

void CMsflexgrid1::keepColumnWhole(int32_t column) {
    widths_.keepWhole(column);
    for (int32_t row = 1; row < model_->store().rowCount(); ++row)
        widths_.noteText(column, getCellText(row, column));
}

bool CMsflexgrid1::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Paint) return timedPaint(event);
    if (event->type() != QEvent::ToolTip) return QTableView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString text = toolTipAt(help->pos());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, viewport(), visualRect(indexAt(help->pos())));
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

QString CMsflexgrid1::toolTipAt(const QPoint& at) const {
    const QString held = indexAt(at).data(Qt::ToolTipRole).toString();
    return held.isEmpty() ? cutShortTextAt(at) : held;
}

QString CMsflexgrid1::cutShortTextAt(const QPoint& at) const {
    const QModelIndex cell = indexAt(at);
    if (!cell.isValid()) return {};
    const QString text = cell.data(Qt::DisplayRole).toString();
    const int needed =
        QFontMetrics(font()).horizontalAdvance(text) + ColumnWidths::cellTextMargins(*this);
    return needed > visualRect(cell).width() ? text : QString();
}
