// SPDX-License-Identifier: MIT
#include "e2e_board_window.h"

#include <QTest>
#include <cstring>

#include "app/grid/msflexgrid1.h"
#include "settings/fixed_text.h"

namespace {

// The grid's column order as this code reads it. rowShows does not compare Duration.
enum Column : int32_t { kId = 0, kName, kMode, kDuration, kExtension, kExtState, kQueues };

// A null cell text counts as a mismatch.
bool cellIs(GridView& grid, int32_t row, int32_t column, const char* expected) {
    const char* text = grid.getCellText(row, column);
    return text != nullptr && std::strcmp(text, expected) == 0;
}

}  // namespace

// portArgument_ is declared before arguments_, so its c_str() is valid when arguments_ is built.
// The count 4 leaves the null fifth entry out when there is no extra switch.
BoardWindow::BoardWindow(uint16_t port, const char* extraSwitch)
    : portArgument_("-port" + std::to_string(port)),
      arguments_{"brevix", "-host127.0.0.1", portArgument_.c_str(), "-colors", extraSwitch},
      dialog_(extraSwitch != nullptr ? 5 : 4, arguments_.data(), clock_) {}

CMsflexgrid1& BoardWindow::grid() {
    return static_cast<CMsflexgrid1&>(dialog_.grid());
}

bool BoardWindow::showAndStart() {
    dialog_.show();
    if (!QTest::qWaitForWindowExposed(&dialog_)) return false;
    dialog_.core().start();
    return true;
}

// An agent counts once, whether its row is missing or any compared cell differs.
int BoardWindow::rowsNotShowing(const std::vector<AgentMessage>& lastOfEach) {
    int wrong = 0;
    for (const AgentMessage& message : lastOfEach) {
        const int32_t row = rowOf(fieldsOf(message).id);
        if (row < 0 || !rowShows(row, message)) ++wrong;
    }
    return wrong;
}

bool BoardWindow::rowShows(int32_t row, const AgentMessage& message) {
    const AgentFields fields = fieldsOf(message);
    FixedText<15> modeTitle;
    // The mode is turned into its title through the window's own table, so modes such as AUX6 are
    // compared as they are shown.
    dialog_.core().parts().table.setModeTitle(modeTitle, fields.mode);
    GridView& grid = dialog_.grid();
    return cellIs(grid, row, kName, fields.name) && cellIs(grid, row, kMode, modeTitle.c_str()) &&
           cellIs(grid, row, kExtension, fields.extension) &&
           cellIs(grid, row, kExtState, fields.extState) &&
           cellIs(grid, row, kQueues, fields.queues);
}

// Returns the first row from 1 up whose id cell matches, and -1 when no row does.
int32_t BoardWindow::rowOf(const char* agentId) {
    const int32_t rows = dialog_.core().parts().rows.rowcount();
    for (int32_t row = 1; row < rows; ++row) {
        if (cellIs(dialog_.grid(), row, kId, agentId)) return row;
    }
    return -1;
}
