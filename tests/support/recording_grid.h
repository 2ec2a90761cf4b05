// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/grid_view.h"

// An in-memory grid that keeps cells like the real one and logs every call, so tests can
// check both the outcome and the exact sequence of grid operations.
class RecordingGrid final : public GridView {
  public:
    // A new cell has no text, foreground 0x000000, background 0xFFFFFF and heldSince 0, so a test
    // can tell which cells a colour or text call has reached.
    struct Cell {
        std::string text;
        uint32_t fore = 0x000000;
        uint32_t back = 0xFFFFFF;
        uint32_t heldSince = 0;
    };

    // Each logged call as "name(arg,...)" with integer arguments in decimal, e.g.
    // "setColumnWidth(2,1440)"; getters and setCellHeldSince are not logged.
    std::vector<std::string> calls;
    // setRowCount and setColumnCount keep every row at columnCount() cells, so [row][column] is
    // valid for any row below rowCount() and any column below columnCount().
    std::vector<std::vector<Cell>> cells;  // [row][column]
    // Its size is the column count (see columnCount), so widths, alignments and each row of cells
    // must change size together.
    std::vector<int32_t> widths;
    std::vector<int16_t> alignments;
    // The cell that setCellBackColour and setCellForeColour act on; the setters refuse an
    // out-of-range value and keep the old one.
    int32_t currentRow = 0;
    int32_t currentColumn = 0;
    bool redraw = true;
    float fontSize = 9.75f;
    PixelSize windowSize{573, 497};

    // Columns are set before rows, so the first rows are created at full width; clearing calls
    // leaves a test only its own calls. RecordingGrid() gives 1 row of 7 cells and 7 widths of
    // 960.
    explicit RecordingGrid(int32_t rows = 1, int32_t columns = 7) {
        setColumnCount(columns);
        setRowCount(rows);
        calls.clear();
    }

    int32_t rowCount() const { return static_cast<int32_t>(cells.size()); }
    const std::string& text(int32_t row, int32_t column) const { return cells[row][column].text; }
    void clearCalls() { calls.clear(); }

    // The call is logged even when it is refused. Below 1 it is refused; shrinking from 3 rows to
    // 1 keeps row 0, and growing appends rows of columnCount() default cells.
    bool setRowCount(int32_t rows) override {
        log("setRowCount", rows);
        if (rows < 1) return false;
        cells.resize(rows, std::vector<Cell>(columnCount()));
        return true;
    }
    // New columns get width 960 and alignment 0; existing columns keep their widths, alignments
    // and cells.
    bool setColumnCount(int32_t columns) override {
        log("setColumnCount", columns);
        if (columns < 1) return false;
        for (auto& row : cells) row.resize(columns);
        widths.resize(columns, 960);
        alignments.resize(columns, 0);
        return true;
    }
    int32_t getColumnCount() const override { return columnCount(); }
    bool setCurrentRow(int32_t row) override {
        log("setCurrentRow", row);
        if (row < 0 || row >= rowCount()) return false;
        currentRow = row;
        return true;
    }
    bool setCurrentColumn(int32_t column) override {
        log("setCurrentColumn", column);
        if (column < 0 || column >= columnCount()) return false;
        currentColumn = column;
        return true;
    }
    void setRedraw(bool enabled) override {
        log("setRedraw", enabled ? 1 : 0);
        redraw = enabled;
    }
    // The colour is logged as an unsigned decimal, e.g. 0xFF0000 as "setCellBackColour(16711680)",
    // and is logged even when the current cell is out of range.
    bool setCellBackColour(uint32_t colour) override {
        log("setCellBackColour", static_cast<int64_t>(colour));
        if (!validCell(currentRow, currentColumn)) return false;
        cells[currentRow][currentColumn].back = colour;
        return true;
    }
    bool setCellForeColour(uint32_t colour) override {
        log("setCellForeColour", static_cast<int64_t>(colour));
        if (!validCell(currentRow, currentColumn)) return false;
        cells[currentRow][currentColumn].fore = colour;
        return true;
    }
    // On a refused column `code` is left as the caller had it.
    bool getColumnAlignment(int32_t column, int16_t& code) const override {
        if (column < 0 || column >= columnCount()) return false;
        code = alignments[column];
        return true;
    }
    bool setColumnAlignment(int32_t column, int16_t code) override {
        log("setColumnAlignment", column, code);
        if (column < 0 || column >= columnCount()) return false;
        alignments[column] = code;
        return true;
    }
    bool getColumnWidth(int32_t column, int32_t& twips) const override {
        if (column < 0 || column >= columnCount()) return false;
        twips = widths[column];
        return true;
    }
    bool setColumnWidth(int32_t column, int32_t twips) override {
        log("setColumnWidth", column, twips);
        if (column < 0 || column >= columnCount()) return false;
        widths[column] = twips;
        return true;
    }
    const char* getCellText(int32_t row, int32_t column) const override {
        return validCell(row, column) ? cells[row][column].text.c_str() : nullptr;
    }
    // The text is logged as given, before the cell is checked, and stored cut to kCellTextCapacity
    // characters.
    bool setCellText(int32_t row, int32_t column, const char* text) override {
        calls.push_back("setCellText(" + std::to_string(row) + "," + std::to_string(column) + "," +
                        text + ")");
        if (!validCell(row, column)) return false;
        cells[row][column].text = std::string(text).substr(0, kCellTextCapacity);
        return true;
    }
    // Kept out of `calls`: the sequences tests check are those of the text and colour calls.
    bool setCellHeldSince(int32_t row, int32_t column, uint32_t since) override {
        if (!validCell(row, column)) return false;
        cells[row][column].heldSince = since;
        return true;
    }
    // Row 0 can never be removed, so the grid keeps at least one row, as setRowCount also
    // requires.
    bool removeRow(int32_t row) override {
        log("removeRow", row);
        if (row < 1 || row >= rowCount()) return false;
        cells.erase(cells.begin() + row);
        return true;
    }
    float getFontSize() const override { return fontSize; }
    // std::to_string prints a float with six decimals, so 12 is logged as
    // "setFontSize(12.000000)".
    void setFontSize(float points) override {
        calls.push_back("setFontSize(" + std::to_string(points) + ")");
        fontSize = points;
    }
    PixelSize getWindowSize() const override { return windowSize; }
    void setWindowSize(int32_t width, int32_t height) override {
        log("setWindowSize", width, height);
        windowSize = {width, height};
    }

  private:
    // Taken from widths rather than from a row, because the constructor sets the column count
    // while no row exists yet.
    int32_t columnCount() const { return static_cast<int32_t>(widths.size()); }
    bool validCell(int32_t row, int32_t column) const {
        return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
    }
    // int64_t holds every uint32_t colour and int32_t argument without a change of sign.
    void log(const char* name, int64_t a) {
        calls.push_back(std::string(name) + "(" + std::to_string(a) + ")");
    }
    void log(const char* name, int64_t a, int64_t b) {
        calls.push_back(std::string(name) + "(" + std::to_string(a) + "," + std::to_string(b) +
                        ")");
    }
};
