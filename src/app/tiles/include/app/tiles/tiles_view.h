// SPDX-License-Identifier: MIT
#pragma once

#include <QListView>

#include "app/grid/cell_region.h"
#include "app/tiles/tile_faces.h"
#include "app/tiles/tile_fit.h"

class CMsflexgrid1;
class QAction;
class RepaintPacer;
class TileDelegate;
class TileRows;

// The agents as tiles in place of the grid's rows: one tile per row the grid shows, in its
// order, so the grid's sorting, filters and find box serve both. It lies over the grid's
// rows, under the grid's header (a click there sorts the tiles too) and above its footer; the
// grid's rows are neither painted nor scrolled meanwhile. Tiles are selected, walked with the
// arrow keys and copied (Ctrl+C) as the grid's rows are. Screen readers find a list named
// "agent tiles" whose items read as one text each. While hidden it holds no rows and costs
// nothing.
class TilesView final : public QListView {
    Q_OBJECT

  public:
    explicit TilesView(CMsflexgrid1& grid);
    ~TilesView() override;

    void setShown(bool shown);
    bool isShown() const { return shown_; }
    // The context menu's check item "Tiles".
    QAction* action() const { return action_; }
    // Whether the board colours states (-colors): without, the tiles are neutral.
    void setStateColours(bool coloured);

    // Hands the changed tiles on to be painted now rather than at the end of the frame.
    void flushPendingRepaints();

    const TileFit& fit() const { return fit_; }
    const TileRows& rows() const { return *rows_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Changed tiles reach the screen at most once a frame, as the grid's cells do.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

  private:
    void takeGridsPlace(bool taken);
    void coverGridRows();
    void fitSoon();
    void fitTiles();
    void repaintTiles(const CellRegion& cells);

    CMsflexgrid1& grid_;
    // The grid's row area, known without asking the grid: its events may still come while
    // the grid is being destroyed, when it can no longer be asked.
    QWidget* gridRows_;
    TileRows* rows_;
    TileDelegate* delegate_;
    RepaintPacer* repaints_;
    QAction* action_;
    TileFit fit_;
    TileFaces faces_;
    bool shown_ = false;
    bool fitDue_ = false;
    Qt::ScrollBarPolicy gridVerticalBar_ = Qt::ScrollBarAsNeeded;
    Qt::ScrollBarPolicy gridHorizontalBar_ = Qt::ScrollBarAsNeeded;
};
