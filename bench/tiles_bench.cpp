// SPDX-License-Identifier: MIT
// A full refresh of 400 agents, as the refresh timer draws it (every duration cell rewritten
// with its colours), painted: once in the grid's rows and once in the tiles, side by side in
// one run, in a window the size of a maximised 1920x1080 one with the grid fitted to it.

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/grid/msflexgrid1.h"
#include "app/tiles/tiles_view.h"
#include "board/agent_columns.h"
#include "shown_agent_grid.h"

namespace {

constexpr int32_t kAgents = 400;
constexpr int kPasses = 60;
constexpr const char* kModes[] = {"ACD", "READY", "NOTREADY", "ACWIB", "AUX6"};

using Clock = std::chrono::steady_clock;

void fillRows(CMsflexgrid1& grid) {
    grid.setRowCount(kAgents + 1);
    char text[32];
    for (int32_t row = 1; row <= kAgents; ++row) {
        std::snprintf(text, sizeof text, "%d", 5000 + row);
        grid.setCellText(row, kColumnId, text);
        std::snprintf(text, sizeof text, "Agent %d", row);
        grid.setCellText(row, kColumnName, text);
        grid.setCellText(row, kColumnMode, kModes[row % 5]);
        grid.setCellText(row, kColumnQueues, "Q1|Q2");
    }
}

void writeColours(CMsflexgrid1& grid, int32_t column, uint32_t fore, uint32_t back) {
    grid.setCurrentColumn(column);
    grid.setCellForeColour(fore);
    grid.setCellBackColour(back);
}

// What a refresh writes, as the board draws an agent's row: every cell again and the three
// coloured ones' colours; only the durations move on, in their threshold colours.
void refresh(CMsflexgrid1& grid, int pass) {
    char text[32];
    for (int32_t row = 1; row <= kAgents; ++row) {
        const int seconds = pass + row * 7;
        grid.setCurrentRow(row);
        std::snprintf(text, sizeof text, "%d", 5000 + row);
        grid.setCellText(row, kColumnId, text);
        std::snprintf(text, sizeof text, "Agent %d", row);
        grid.setCellText(row, kColumnName, text);
        writeColours(grid, kColumnMode, 0x000000, 0x78EBFF);
        grid.setCellText(row, kColumnMode, kModes[row % 5]);
        writeColours(grid, kColumnDuration, 0x000000, seconds % 120 < 60 ? 0xFFFFFF : 0x50C8FF);
        std::snprintf(text, sizeof text, "     %d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
        grid.setCellText(row, kColumnDuration, text);
        writeColours(grid, kColumnExtState, 0x000000, 0xC8C8C8);
        grid.setCellText(row, kColumnExtState, "IDLE");
        std::snprintf(text, sizeof text, "%d", 2000 + row);
        grid.setCellText(row, kColumnExtension, text);
        grid.setCellText(row, kColumnQueues, "Q1|Q2");
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double measure(CMsflexgrid1& grid, TilesView& tiles) {
    std::vector<double> times;
    for (int pass = 0; pass < kPasses; ++pass) {
        const auto start = Clock::now();
        refresh(grid, pass);
        grid.flushPendingRepaints();  // painted now, not at the end of the display frame
        tiles.flushPendingRepaints();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return median(times);
}

}  // namespace

int main(int argc, char** argv) {
    preferOffscreenPlatform();
    QApplication application(argc, argv);
    ShownAgentGrid shown(QSize(1920, 1020), QRect(8, 110, 1904, 900));
    CMsflexgrid1& grid = shown.grid();
    grid.setFitted(true);
    auto* tiles = new TilesView(grid);
    fillRows(grid);
    QCoreApplication::processEvents();

    const double rows = measure(grid, *tiles);
    tiles->setShown(true);
    QCoreApplication::processEvents();
    const double tiled = measure(grid, *tiles);
    std::printf("full refresh of %d agents with repaint, 1920x1080 window (median of %d)\n",
                kAgents, kPasses);
    std::printf("%-30s %10.3f ms\n", "grid rows", rows);
    std::printf("%-30s %10.3f ms  (%.2f x the rows; %d tiles of %dx%d at %.1f pt)\n", "tiles",
                tiled, tiled / rows, tiles->model()->rowCount(), tiles->fit().tile.width(),
                tiles->fit().tile.height(), tiles->fit().points);
    return 0;
}
