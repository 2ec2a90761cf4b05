// SPDX-License-Identifier: MIT
#include "app/tiles/tiles_view.h"

#include <QAction>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTimer>
#include <vector>

#include "app/grid/find_bar.h"
#include "app/grid/msflexgrid1.h"
#include "app/grid/repaint_pacer.h"
#include "app/grid/shown_rows_text.h"
#include "app/tiles/tile_delegate.h"
#include "app/tiles/tile_rows.h"
#include "app/tiles/tiles_accessible.h"

TilesView::TilesView(CMsflexgrid1& grid)
    : QListView(&grid),
      grid_(grid),
      gridRows_(grid.viewport()),
      rows_(new TileRows(this)),
      delegate_(new TileDelegate(*rows_, this)),
      repaints_(new RepaintPacer(
          screenFrameMilliseconds(), [this](const CellRegion& rows) { repaintTiles(rows); }, this)),
      action_(new QAction(QStringLiteral("Tiles"), this)) {
    setObjectName(QStringLiteral("agentTiles"));
    setAccessibleName(QStringLiteral("agent tiles"));
    setModel(rows_);
    setItemDelegate(delegate_);
    setViewMode(ListMode);
    setFlow(LeftToRight);
    setWrapping(true);
    setResizeMode(Adjust);
    setMovement(Static);
    setUniformItemSizes(true);
    setSpacing(0);
    setFrameShape(NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectRows);
    // Rows that come, go or move take the tiles' places: every face is new.
    const auto rowsMoved = [this] {
        faces_.forget();
        fitSoon();
    };
    connect(rows_, &QAbstractItemModel::rowsInserted, this, rowsMoved);
    connect(rows_, &QAbstractItemModel::rowsRemoved, this, rowsMoved);
    connect(rows_, &QAbstractItemModel::modelReset, this, rowsMoved);
    connect(rows_, &QAbstractItemModel::layoutChanged, this, [this] { faces_.forget(); });
    action_->setObjectName(QStringLiteral("showTiles"));
    action_->setCheckable(true);
    connect(action_, &QAction::toggled, this, &TilesView::setShown);
    gridRows_->installEventFilter(this);
    exposeTilesToReaders(*this);
    hide();
}

TilesView::~TilesView() = default;

void TilesView::setShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    action_->setChecked(shown);
    // Hidden, the tiles hear nothing of the rows.
    rows_->setSourceModel(shown ? grid_.model() : nullptr);
    takeGridsPlace(shown);
    grid_.findBar().setView(shown ? static_cast<QAbstractItemView&>(*this) : grid_);
}

// The grid's rows stay as they are, unpainted under the tiles; its scroll bars would scroll
// nothing shown. The focus the grid is given goes to the tiles.
void TilesView::takeGridsPlace(bool taken) {
    const bool hadFocus = taken ? grid_.hasFocus() : hasFocus();
    if (taken) {
        gridVerticalBar_ = grid_.verticalScrollBarPolicy();
        gridHorizontalBar_ = grid_.horizontalScrollBarPolicy();
        grid_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        grid_.setVerticalScrollBarPolicy(gridVerticalBar_);
        grid_.setHorizontalScrollBarPolicy(gridHorizontalBar_);
    }
    grid_.viewport()->setUpdatesEnabled(!taken);
    grid_.setFocusProxy(taken ? this : nullptr);
    coverGridRows();
    if (taken) fitTiles();
    setVisible(taken);
    if (hadFocus) (taken ? static_cast<QWidget*>(this) : &grid_)->setFocus(Qt::OtherFocusReason);
}

void TilesView::setStateColours(bool coloured) {
    delegate_->setStateColours(coloured);
    viewport()->update();
}

bool TilesView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != gridRows_) return QListView::eventFilter(watched, event);
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) coverGridRows();
    return false;
}

void TilesView::coverGridRows() {
    setGeometry(gridRows_->geometry());
}

void TilesView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copySelectedRows(*this);
        return;
    }
    if (event->matches(QKeySequence::Find)) {
        grid_.findBar().open();
        return;
    }
    QListView::keyPressEvent(event);
}

void TilesView::resizeEvent(QResizeEvent* event) {
    fitTiles();
    QListView::resizeEvent(event);
}

// Agents come and go in runs (a start brings them all): the tiles are fitted once after.
void TilesView::fitSoon() {
    if (fitDue_ || !shown_) return;
    fitDue_ = true;
    QTimer::singleShot(0, this, [this] {
        fitDue_ = false;
        fitTiles();
    });
}

void TilesView::fitTiles() {
    if (!shown_) return;
    QFont base = font();
    fit_ = TileFit::of(size(), rows_->rowCount(), base,
                       style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    if (base.pointSizeF() != fit_.points) {
        base.setPointSizeF(fit_.points);
        setFont(base);
    }
    // A wrapping list keeps room for a scroll bar unless told there is none.
    setVerticalScrollBarPolicy(fit_.scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    delegate_->setTileSize(fit_.tile, base);
    if (gridSize() != fit_.tile) setGridSize(fit_.tile);
}

void TilesView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                            const QList<int>&) {
    if (!shown_) return;
    CellRegion cells;
    cells.add(topLeft.row(), bottomRight.row(), topLeft.column(), bottomRight.column());
    repaints_->cellsChanged(cells);
}

void TilesView::flushPendingRepaints() {
    repaints_->flush();
}

// The changed tiles; of those whose face stays (a refresh), only the duration lines.
void TilesView::repaintTiles(const CellRegion& cells) {
    const CellRegion shown = cells.within(rows_->rowCount(), rows_->columnCount());
    if (shown.empty()) return;
    std::vector<QRect> lines;
    for (int row = shown.top; row <= shown.bottom; ++row) {
        const QRect tile = visualRect(rows_->index(row, 0));
        if (faces_.unchanged(row, rows_->tileAt(row)))
            lines.push_back(delegate_->durationLine(tile));
        else
            viewport()->update(tile);
    }
    // The lines lie in bands of the same height, left to right: a region as it is kept.
    QRegion area;
    area.setRects(lines.data(), static_cast<int>(lines.size()));
    viewport()->update(area);
}

// The repaint pacer spaces repaints by what they cost on this machine now.
bool TilesView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::Paint) return QListView::viewportEvent(event);
    QElapsedTimer paint;
    paint.start();
    delegate_->setPaintedArea(static_cast<QPaintEvent*>(event)->region());
    const bool handled = QListView::viewportEvent(event);
    delegate_->setPaintedArea(QRegion());
    repaints_->painted(paint.nsecsElapsed());
    return handled;
}

// Taking the focus selects nothing: a selection is the user's own doing.
QItemSelectionModel::SelectionFlags TilesView::selectionCommand(const QModelIndex& index,
                                                                const QEvent* event) const {
    if (event == nullptr || event->type() == QEvent::FocusIn) return QItemSelectionModel::NoUpdate;
    return QListView::selectionCommand(index, event);
}

// Readers hear of the tile the keys moved to while the tiles have the focus.
void TilesView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListView::currentChanged(current, previous);
    if (hasFocus()) announceCurrentTile(*this, current.row());
}
