// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "settings/grid_view.h"

// The board's grid as the wallboard sees it. It stands between the board and the window's
// grid and passes every call on unchanged; once mirroring is started it also keeps what the
// window's grid cannot be asked for (each cell's colours, the time a hold began) and numbers
// each change of a row, so viewers can be sent the rows changed since the last number they
// saw. The texts stay in the window's grid alone: a second copy of them would double what
// each agent message touches. Without the wallboard it is a plain pass-through and holds
// nothing.
class WallboardGrid final : public GridView {
  public:
    static constexpr int32_t kColumns = 7;
    // The header row and the agent table's 400 agents; rows beyond are passed on, not kept.
    static constexpr int32_t kMaxRows = 401;
    static constexpr uint32_t kDefaultFore = 0x000000;
    static constexpr uint32_t kDefaultBack = 0xFFFFFF;

    struct Cell {
        uint32_t fore = kDefaultFore;
        uint32_t back = kDefaultBack;
    };
    struct Row {
        Cell cells[kColumns];
        uint32_t heldSince = 0;  // of the Duration cell; 0 when it counts the time in mode
        uint64_t version = 0;    // the change number of the row's last change
    };

    explicit WallboardGrid(GridView& shown) : shown_(shown) {}

    // Takes the rows the grid holds now (colours set before are not readable and start at
    // the defaults) and from then on follows every change. Allocates once.
    void startMirroring();
    bool mirroring() const { return !rows_.empty(); }

    int32_t rowCount() const { return rowCount_; }
    const Row& row(int32_t index) const { return rows_[static_cast<std::size_t>(index)]; }
    // The text the window's grid shows in a cell; "" where it has none.
    const char* text(int32_t row, int32_t column) const;
    // The number of the last change; it only grows.
    uint64_t version() const { return version_; }
    // The number of the last change of the row count.
    uint64_t rowCountVersion() const { return rowCountVersion_; }

    bool setRowCount(int32_t rows) override;
    bool setColumnCount(int32_t columns) override { return shown_.setColumnCount(columns); }
    int32_t getColumnCount() const override { return shown_.getColumnCount(); }
    bool setCurrentRow(int32_t row) override;
    bool setCurrentColumn(int32_t column) override;
    void setRedraw(bool enabled) override { shown_.setRedraw(enabled); }
    bool setCellBackColour(uint32_t colour) override;
    bool setCellForeColour(uint32_t colour) override;
    bool getColumnAlignment(int32_t column, int16_t& code) const override {
        return shown_.getColumnAlignment(column, code);
    }
    bool setColumnAlignment(int32_t column, int16_t code) override {
        return shown_.setColumnAlignment(column, code);
    }
    bool getColumnWidth(int32_t column, int32_t& twips) const override {
        return shown_.getColumnWidth(column, twips);
    }
    bool setColumnWidth(int32_t column, int32_t twips) override {
        return shown_.setColumnWidth(column, twips);
    }
    const char* getCellText(int32_t row, int32_t column) const override {
        return shown_.getCellText(row, column);
    }
    bool setCellText(int32_t row, int32_t column, const char* text) override;
    int32_t findRowWithText(int32_t column, const char* text, std::size_t compared,
                            int32_t firstRow, int32_t endRow) const override {
        return shown_.findRowWithText(column, text, compared, firstRow, endRow);
    }
    bool setCellHeldSince(int32_t row, int32_t column, uint32_t since) override;
    bool removeRow(int32_t row) override;
    float getFontSize() const override { return shown_.getFontSize(); }
    void setFontSize(float points) override { shown_.setFontSize(points); }
    PixelSize getWindowSize() const override { return shown_.getWindowSize(); }
    void setWindowSize(int32_t width, int32_t height) override {
        shown_.setWindowSize(width, height);
    }

  private:
    // The kept cell, or nullptr when mirroring is off or the cell is not kept.
    Cell* keptCell(int32_t row, int32_t column);
    void touch(int32_t row);
    void clearRow(int32_t row);

    GridView& shown_;
    std::vector<Row> rows_;  // kMaxRows once mirroring, empty before
    int32_t rowCount_ = 0;
    int32_t currentRow_ = 0;
    int32_t currentColumn_ = 0;
    uint64_t version_ = 0;
    uint64_t rowCountVersion_ = 0;
};
