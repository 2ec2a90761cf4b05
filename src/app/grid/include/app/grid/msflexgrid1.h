// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QTableView>
#include <cstdint>

#include "app/grid/cell_region.h"
#include "app/grid/cell_tool_tips.h"
#include "app/grid/column_widths.h"
#include "app/grid/grid_font.h"
#include "app/grid/grid_sorting.h"
#include "app/grid/held_layout_work.h"
#include "app/grid/server_text.h"
#include "settings/grid_view.h"

class FindBar;
class GridModel;
class RedrawSuspension;
class RepaintPacer;

// The agent grid, hosted by the main window as control 1012. Row 0 is the header row: the
// view shows it as a frozen column header that stays in place while the data rows scroll.
// Users cannot edit cells, which the program writes through GridView; they can select rows
// and copy them (Ctrl+C). The view shows the rows through SortedRows, so a click on a header
// sorts what is shown. The find box, the order shown, the tooltips, the font, the redraw
// switch and the held layout work are small classes of their own that the grid holds.
//
// Beware: setColumnWidth here takes twips and hides the table view's pixel version.
class CMsflexgrid1 : public QTableView, public GridView {
    Q_OBJECT

  public:
    explicit CMsflexgrid1(QWidget* parent = nullptr);
    ~CMsflexgrid1() override;

    bool setRowCount(int32_t rows) override;
    bool setColumnCount(int32_t columns) override;
    int32_t getColumnCount() const override;

    bool setCurrentRow(int32_t row) override;
    bool setCurrentColumn(int32_t column) override;

    void setRedraw(bool enabled) override;

    bool setCellBackColour(uint32_t colour) override;
    bool setCellForeColour(uint32_t colour) override;

    bool getColumnAlignment(int32_t column, int16_t& code) const override;
    bool setColumnAlignment(int32_t column, int16_t code) override;
    bool getColumnWidth(int32_t column, int32_t& twips) const override;
    bool setColumnWidth(int32_t column, int32_t twips) override;

    const char* getCellText(int32_t row, int32_t column) const override;
    int32_t findRowWithText(int32_t column, const char* text, std::size_t compared,
                            int32_t firstRow, int32_t endRow) const override;
    bool setCellText(int32_t row, int32_t column, const char* text) override;

    bool setCellHeldSince(int32_t row, int32_t column, uint32_t since) override;
    bool removeRow(int32_t row) override;

    float getFontSize() const override;
    void setFontSize(float points) override;

    PixelSize getWindowSize() const override;
    void setWindowSize(int32_t width, int32_t height) override;

    // The find box over the grid (Ctrl+F), searching the id column until told others.
    FindBar& findBar() { return *findBar_; }
    // The order of the rows as shown.
    GridSorting& sorting() { return *sorting_; }
    const GridSorting& sorting() const { return *sorting_; }
    const CellToolTips& toolTips() const { return toolTips_; }

    // A grid fitted to its window: its size follows the window, not setWindowSize, and the
    // columns share its width in proportion to their own.
    void setFitted(bool fitted);

    // Hands the changed cells on to be painted now rather than at the end of the frame.
    void flushPendingRepaints();

    // How texts from the server are shown, and typed text turned back into their bytes.
    const ServerText& serverText() const;
    // The column whose texts are never cut short: it is kept as wide as its longest text.
    void keepColumnWhole(int32_t column);

    // While held, a font change and the placing of the grid's parts (header, rows, footer)
    // are only noted; the release does each once. Everything the grid reports is current
    // all along. A layout file holds the grid while it applies its lines.
    void holdLayoutWork(bool held);
    bool holdsLayoutWork() const { return layoutWork_.isHeld(); }

    // A one-line widget under the rows, inside the grid's frame (the state counters); the rows
    // give it room while it is shown.
    void setFooter(QWidget* footer, bool shown);
    // A one-line widget above the header row, inside the grid's frame (the filter in force);
    // the rows give it room while it is shown.
    void setBanner(QWidget* banner, bool shown);
    // A panel inside the grid's frame, below the rows (and footer) or beside them on the left
    // (the queue panel); the rows give it its size hint's height or width while it is shown.
    // It may be a child of the grid's window: it is placed over the grid all the same.
    enum class PanelPlace { Below, Beside };
    void setPanel(QWidget* panel, PanelPlace place, bool shown);

  signals:
    // What the grid shows changed: at most once a frame under a stream of changes, and when
    // rows go.
    void shownRowsChanged();
    // The hold on the layout work ends: the parts that kept their widgets as they were
    // meanwhile bring them up to date now, while the grid still folds its own placing into the
    // one it does next.
    void layoutHoldEnding();

  protected:
    // Changed cells reach the screen through the repaint pacer, at most once a frame.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles) override;
    // Cells show tooltips; paints are timed.
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

  private:
    void repaintCells(const CellRegion& cells);
    // Paints the viewport and tells the repaint pacer how long it took.
    bool timedPaint(QEvent* event);
    void applyFont();
    void shareWidth();
    void placePart(QWidget& part, const QRect& inGrid);

    GridModel* model_;
    SortedRows* shownRows_;
    RepaintPacer* repaints_;
    RedrawSuspension* redraw_;
    GridSorting* sorting_;
    CellToolTips toolTips_;
    GridFont font_;
    bool fitted_ = false;
    HeldLayoutWork layoutWork_;
    int32_t currentRow_ = 0;
    int32_t currentColumn_ = 0;
    ColumnWidths widths_;
    FindBar* findBar_;
    QPointer<QWidget> footer_;  // a footer deleted before the grid is simply gone
    QPointer<QWidget> banner_;
    QPointer<QWidget> panel_;
    PanelPlace panelPlace_ = PanelPlace::Below;
};
