// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <array>
#include <cstdint>
#include <vector>

#include "app/grid/cell_region.h"
#include "app/grid/cell_store.h"
#include "app/grid/column_widths.h"
#include "settings/grid_view.h"
#include "app/grid/server_text.h"
#include "app/grid/sorted_rows.h"

class GridModel;
class FindBar;
class RepaintPacer;

// The agent grid, hosted by the main window as control 1012. Row 0 is the header row: the
// view shows it as a frozen column header that stays in place while the data rows scroll.
// Users cannot edit cells, which the program writes through GridView; they can select rows
// and copy them. The view shows the rows through SortedRows, so a click on a header sorts
// what is shown.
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
    bool setCellText(int32_t row, int32_t column, const char* text) override;

    bool setCellHeldSince(int32_t row, int32_t column, uint32_t since) override;
    bool removeRow(int32_t row) override;

    float getFontSize() const override;
    void setFontSize(float points) override;

    PixelSize getWindowSize() const override;
    void setWindowSize(int32_t width, int32_t height) override;

    // Ctrl+C: the selected rows as shown, header first, tab-separated, to the clipboard.
    void copySelectedRows() const;
    // Every row shown, header first, as a CSV file; see csvOfShownRows.
    QByteArray shownRowsAsCsv(int secondsColumn, const QString& secondsCaption) const;

    // The find box over the grid, searching the given columns; Ctrl+F opens it.
    void setFindColumns(std::vector<int> columns);
    FindBar& findBar();

    // A grid fitted to its window: its size follows the window, not setWindowSize, and the
    // columns share its width in proportion to their own.
    void setFitted(bool fitted);

    // Hands the changed cells on to be painted now rather than at the end of the frame.
    void flushPendingRepaints();

    // How texts from the server are shown, and typed text turned back into their bytes.
    const ServerText& serverText() const;
    // The column whose texts are never cut short: it is kept as wide as its longest text.
    void keepColumnWhole(int32_t column);
    // The whole text of the cell at `at` (viewport pixels) when the cell shows it cut short;
    // empty otherwise.
    QString cutShortTextAt(const QPoint& at) const;
    // The cell's tooltip: when it counts time on hold since when, else its cut-short text.
    QString toolTipAt(const QPoint& at) const;

    // The order of the rows as shown (a click on a column's header steps it): sorted by one
    // column or, with SortedRows::kUnsorted, in the grid's own order. The grid's rows as the
    // program reads and writes them keep their order.
    void setSortKey(int32_t column, SortedRows::SortKeyReader reader);
    void sortShownRows(int column, Qt::SortOrder order);
    // After the order or the filters changed: the top of the new order in view, or the row the
    // user has selected, if any.
    void showTopOfOrder();
    // What a click on the column's header does; the sort menu does it from the keyboard.
    void stepShownSort(int column);
    int shownSortColumn() const;
    Qt::SortOrder shownSortOrder() const;

    // While held, a font change and the placing of the grid's parts (header, rows, footer)
    // are only noted; the release does each once. Everything the grid reports is current
    // all along. A layout file holds the grid while it applies its lines.
    void holdLayoutWork(bool held);

    // A one-line widget under the rows, inside the grid's frame (the state counters); the rows
    // give it room while it is shown.
    void setFooter(QWidget* footer, bool shown);

  signals:
    // What the grid shows changed: at most once a frame under a stream of changes, and when
    // rows go.
    void shownRowsChanged();
    // The order of the rows shown changed: another column, another direction, or unsorted.
    void shownSortChanged();

  protected:
    // Changed cells reach the screen through the repaint pacer, at most once a frame.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles) override;
    // A cell whose text is cut short shows the whole text as its tooltip; paints are timed.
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
    void holdPaintingWhileSuspended();
    void applyFont();
    void doHeldLayoutWork();
    void shareWidth();

    void showSortIndicator();

    GridModel* model_;
    SortedRows* shownRows_;
    RepaintPacer* repaints_;
    QString fontFamily_;
    bool suspended_ = false;
    bool fitted_ = false;
    bool paintingHeld_ = false;
    bool layoutHeld_ = false;
    bool fontDue_ = false;        // a font change waits for the end of the hold
    bool geometriesDue_ = false;  // so does the placing of the grid's parts
    bool widthsDue_ = false;      // and the sharing of the width among the columns
    int32_t currentRow_ = 0;
    int32_t currentColumn_ = 0;
    float fontSize_;
    ColumnWidths widths_;
    FindBar* findBar_;
    QPointer<QWidget> footer_;  // a footer deleted before the grid is simply gone
};
