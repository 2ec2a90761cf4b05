// SPDX-License-Identifier: MIT
#include "agent_rows.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace {

// Grid column indexes in display order, starting with kId at 0.
enum Column { kId, kName, kMode, kDuration, kExtension, kExtState, kQueues };
constexpr std::size_t kFieldsStart = 5;  // after the code and its separator
// Queues are kept up to 255 characters and a mode up to 15, the widths the board stores.
constexpr std::size_t kQueuesCapacity = 255;
constexpr std::size_t kModeCapacity = 15;

// A missing cell becomes "<no cell>", so it shows in a failed comparison instead of building a
// string from a null pointer.
std::string cell(const GridView& grid, int row, Column column) {
    const char* text = grid.getCellText(row, column);
    return text != nullptr ? text : "<no cell>";
}

// An auxiliary mode 6 to 11 ("AUX7", also "AUX07") takes its title, which the built-in
// table makes "AUX<n>"; any other mode is shown as received.
std::string modeTitle(const std::string& mode) {
    // strtol reads the digits after "AUX", so "AUX07" gives 7 and the title "AUX7". "AUX5" or
    // "AUXx" falls through to the plain mode.
    if (mode.rfind("AUX", 0) == 0) {
        long number = std::strtol(mode.c_str() + 3, nullptr, 10);
        if (number >= 6 && number <= 11) return std::string("AUX").append(std::to_string(number));
    }
    return mode.substr(0, kModeCapacity);
}

// Skips leading white space and takes characters up to the next white space, cut to the queue
// capacity.
std::string firstWord(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    std::size_t end = start;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    return text.substr(start, std::min(end - start, kQueuesCapacity));
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const AgentRow& row) {
    return out << '[' << row.id << '|' << row.name << '|' << row.mode << '|' << row.extension << '|'
               << row.extState << '|' << row.queues << ']';
}

std::vector<AgentRow> rowsOnBoard(const GridView& grid) {
    std::vector<AgentRow> rows;
    // Rows are read from 1 until the first row whose Id cell is missing.
    for (int row = 1; grid.getCellText(row, kId) != nullptr; ++row) {
        rows.push_back({cell(grid, row, kId), cell(grid, row, kName), cell(grid, row, kMode),
                        cell(grid, row, kExtension), cell(grid, row, kExtState),
                        cell(grid, row, kQueues)});
    }
    return rows;
}

std::vector<std::string> durationsOnBoard(const GridView& grid) {
    std::vector<std::string> durations;
    for (int row = 1; grid.getCellText(row, kId) != nullptr; ++row) {
        durations.push_back(cell(grid, row, kDuration));
    }
    return durations;
}

// For "1008,7001,Ann Lee,READY,2001,0,0,IDLE,Q1" the fields are 7001, Ann Lee, READY, 2001, 0, 0,
// IDLE and then Q1. Fields 4 and 5 are not used, and the row is 7001|Ann Lee|READY|2001|IDLE|Q1.
AgentRow expectedRow(const std::string& body) {
    // Fields 1 to 7 end at a comma; the queues are the rest.
    std::string fields[8];
    std::size_t start = kFieldsStart;
    for (int i = 0; i < 7; ++i) {
        std::size_t comma = body.find(',', start);
        fields[i] = body.substr(start, comma - start);
        start = comma + 1;
    }
    fields[7] = body.substr(start);
    // A logged-out agent's own extension and state are replaced by "none" and "unknown", whatever
    // the message carries.
    bool loggedOut = fields[2] == "LOGGEDOUT";
    return {fields[0],
            fields[1],
            modeTitle(fields[2]),
            loggedOut ? "none" : fields[3],
            loggedOut ? "unknown" : fields[6],
            firstWord(fields[7])};
}

std::vector<AgentRow> expectedRows(const std::string& finalStateText) {
    std::vector<AgentRow> rows;
    std::istringstream lines(finalStateText);
    // Each line of the text is taken as one agent message body, in order.
    for (std::string body; std::getline(lines, body);) rows.push_back(expectedRow(body));
    return rows;
}
