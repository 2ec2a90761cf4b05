// SPDX-License-Identifier: MIT
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/grid/cell_store.h"
#include "grid_fixture.h"

namespace {

// The colours a cell has until something sets them: the checks below expect these on every cell
// that was never coloured or whose row or column was cut and added again.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

class GridCellsTest : public GridFixture {};

// fillRows(3) gives the header row plus two data rows, which is why the model counts 2 rows and
// index 3 is already past the end; the grid has 7 columns, so column 7 is past the end too.
TEST_F(GridCellsTest, IndexesOutsideTheGridAreRejectedAndChangeNothing) {
    fillRows(3);
    ASSERT_TRUE(colourCell(1, 1, 0x0000FF, 0x00FF00));
    int16_t code = 0;
    int32_t twips = 0;
    const std::vector<std::pair<const char*, std::function<bool()>>> rejected = {
        {"setCellText row -1", [&] { return grid->setCellText(-1, 0, "x"); }},
        {"setCellText row past end", [&] { return grid->setCellText(3, 0, "x"); }},
        {"setCellText column past end", [&] { return grid->setCellText(1, 7, "x"); }},
        {"setCellText column -1", [&] { return grid->setCellText(1, -1, "x"); }},
        {"setCurrentRow -1", [&] { return grid->setCurrentRow(-1); }},
        {"setCurrentRow past end", [&] { return grid->setCurrentRow(3); }},
        {"setCurrentColumn -1", [&] { return grid->setCurrentColumn(-1); }},
        {"setCurrentColumn past end", [&] { return grid->setCurrentColumn(7); }},
        {"getColumnWidth past end", [&] { return grid->getColumnWidth(7, twips); }},
        {"setColumnWidth -1", [&] { return grid->setColumnWidth(-1, 500); }},
        {"setColumnWidth negative twips", [&] { return grid->setColumnWidth(2, -1); }},
        {"getColumnAlignment -1", [&] { return grid->getColumnAlignment(-1, code); }},
        {"setColumnAlignment past end", [&] { return grid->setColumnAlignment(7, 4); }},
        {"removeRow header", [&] { return grid->removeRow(0); }},
        {"removeRow -1", [&] { return grid->removeRow(-1); }},
        {"removeRow past end", [&] { return grid->removeRow(3); }},
        {"setRowCount 0", [&] { return grid->setRowCount(0); }},
        {"setRowCount over capacity", [&] { return grid->setRowCount(CellStore::kMaxRows + 1); }},
        {"setColumnCount 0", [&] { return grid->setColumnCount(0); }},
        {"setColumnCount over capacity",
         [&] { return grid->setColumnCount(CellStore::kMaxColumns + 1); }},
    };
    // Each operation is named, so a failure says which call took a bad index instead of rejecting
    // it.
    for (const auto& [name, operation] : rejected) EXPECT_FALSE(operation()) << name;

    // The header row is checked as well as the data rows, and the largest int32_t is included, so
    // a row index far past the end also gives nullptr rather than a text.
    for (auto [row, column] :
         {std::pair{-1, 0}, {3, 0}, {0, 7}, {0, -1}, {std::numeric_limits<int32_t>::max(), 0}})
        EXPECT_EQ(grid->getCellText(row, column), nullptr) << row << "," << column;

    // Having run every rejected call, the grid must look exactly as fillRows and colourCell left
    // it: the same row and column counts, the same last cell text and the same column width.
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->getColumnCount(), 7);
    EXPECT_EQ(text(2, 6), "r2c6");
    ASSERT_TRUE(grid->getColumnWidth(2, twips));
    EXPECT_EQ(twips, 1400);
    // The current cell did not move: the colours still go to row 1, column 1.
    EXPECT_TRUE(grid->setCellBackColour(0x123456));
    EXPECT_EQ(backAt(1, 1), 0x123456u);
}

// The current cell is set to (3,6) and then taken away in two ways: first its row is cut, then its
// column. Each colour call must fail while the cell is missing.
TEST_F(GridCellsTest, ColoursAreRejectedOnceTheCurrentCellHasGone) {
    fillRows(4);
    ASSERT_TRUE(grid->setCurrentRow(3));
    ASSERT_TRUE(grid->setCurrentColumn(6));
    ASSERT_TRUE(grid->setRowCount(3));
    EXPECT_FALSE(grid->setCellForeColour(0x0000FF));
    ASSERT_TRUE(grid->setColumnCount(5));
    ASSERT_TRUE(grid->setRowCount(4));
    // Row 3 exists again here but column 6 does not, so the call must fail. Cell (3,4) stays
    // white, which shows the colour did not go to the nearest column that still exists.
    EXPECT_FALSE(grid->setCellBackColour(0x0000FF)) << "column 6 is gone";
    EXPECT_EQ(backAt(3, 4), kWhite);
}

// fillRows(5) makes rows 0 to 4. setRowCount(3) keeps rows 0 to 2, so the model counts 2 data
// rows, and growing to 6 adds rows 3 to 5.
TEST_F(GridCellsTest, RowCountKeepsTheRowsUnderItAndAddsEmptyDefaultRows) {
    fillRows(5);
    for (int32_t row = 1; row < 5; ++row) ASSERT_TRUE(colourCell(row, 2, 0x0000FF, 0xFF0000));

    ASSERT_TRUE(grid->setRowCount(3));
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->getCellText(3, 0), nullptr);
    ASSERT_TRUE(grid->setRowCount(6));

    EXPECT_EQ(text(0, 0), "AgentID");
    for (int32_t row = 1; row < 3; ++row) {
        EXPECT_EQ(text(row, 3), cellName(row, 3));
        EXPECT_EQ(foreAt(row, 2), 0x0000FFu);
        EXPECT_EQ(backAt(row, 2), 0xFF0000u);
    }
    // Rows 3 and 4 held text and colours before the count went down: none of it comes back.
    for (int32_t row = 3; row < 6; ++row)
        for (int32_t column = 0; column < 7; ++column) {
            EXPECT_EQ(text(row, column), "") << row << "," << column;
            EXPECT_EQ(foreAt(row, column), kBlack);
            EXPECT_EQ(backAt(row, column), kWhite);
        }

    // The capacity itself is accepted (kMaxRows + 1 was rejected above), and its last row, index
    // kMaxRows - 1, can be written and read back.
    ASSERT_TRUE(grid->setRowCount(CellStore::kMaxRows));
    EXPECT_TRUE(grid->setCellText(CellStore::kMaxRows - 1, 6, "last"));
    EXPECT_EQ(text(CellStore::kMaxRows - 1, 6), "last");
}

// Cutting to 3 columns drops columns 3 to 6 in every row, the header row included. Growing back
// must not bring back the old texts or colours of column 5, while column 2, which stayed, keeps
// its text.
TEST_F(GridCellsTest, ColumnsAddedAgainStartEmpty) {
    fillRows(3);
    ASSERT_TRUE(colourCell(1, 5, 0x0000FF, 0x00FF00));
    ASSERT_TRUE(grid->setColumnCount(3));
    EXPECT_EQ(grid->model()->columnCount(), 3);
    ASSERT_TRUE(grid->setColumnCount(7));
    EXPECT_EQ(text(1, 5), "");
    EXPECT_EQ(text(0, 5), "");
    EXPECT_EQ(foreAt(1, 5), kBlack);
    EXPECT_EQ(backAt(1, 5), kWhite);
    EXPECT_EQ(text(1, 2), "r1c2");
}

// Each data row has its own colour in column 3, so the check can tell which old row ended up at
// which index after a row is removed.
TEST_F(GridCellsTest, RemovedRowLetsTheRowsBelowMoveUpWithTextAndColours) {
    fillRows(5);
    const uint32_t fores[] = {0, 0x000011, 0x000022, 0x000033, 0x000044};
    const uint32_t backs[] = {0, 0x110000, 0x220000, 0x330000, 0x440000};
    for (int32_t row = 1; row < 5; ++row) ASSERT_TRUE(colourCell(row, 3, fores[row], backs[row]));

    ASSERT_TRUE(grid->removeRow(2));
    EXPECT_EQ(grid->model()->rowCount(), 3);
    // Maps each new row index to the old row whose content it now shows: removing row 2 of rows 0
    // to 4 leaves old rows 0, 1, 3 and 4.
    const int32_t sourceRow[] = {0, 1, 3, 4};
    for (int32_t row = 1; row < 4; ++row) {
        EXPECT_EQ(text(row, 0), cellName(sourceRow[row], 0));
        EXPECT_EQ(text(row, 6), cellName(sourceRow[row], 6));
        EXPECT_EQ(foreAt(row, 3), fores[sourceRow[row]]);
        EXPECT_EQ(backAt(row, 3), backs[sourceRow[row]]);
    }
    EXPECT_EQ(grid->getCellText(4, 0), nullptr);

    // After the first removal the order is old rows 0, 1, 3, 4. Removing index 3 takes old row 4,
    // and removing index 1 takes old row 1, which leaves old row 3 at index 1.
    ASSERT_TRUE(grid->removeRow(3));  // the last row
    ASSERT_TRUE(grid->removeRow(1));
    EXPECT_EQ(text(1, 0), "r3c0");
    EXPECT_EQ(text(0, 1), "Agent name");

    // The rows given up are reused clean when the count grows again.
    ASSERT_TRUE(grid->setRowCount(5));
    for (int32_t row = 2; row < 5; ++row) {
        EXPECT_EQ(text(row, 0), "");
        EXPECT_EQ(foreAt(row, 3), kBlack);
        EXPECT_EQ(backAt(row, 3), kWhite);
    }
}

// The current cell is (2,3). Colours are given in 0x00BBGGRR, so 0xFF8000 has blue 0xFF, green
// 0x80 and red 0x00, and the view must show QColor(0, 128, 255).
TEST_F(GridCellsTest, ColoursGoToTheCurrentCellOnlyAndStay) {
    fillRows(4);
    ASSERT_TRUE(grid->setCurrentRow(2));
    ASSERT_TRUE(grid->setCurrentColumn(3));
    // Writing other cells does not move the current cell.
    ASSERT_TRUE(grid->setCellText(1, 5, "elsewhere"));
    ASSERT_TRUE(grid->setCellForeColour(0x0000FF));  // red in 0x00BBGGRR
    ASSERT_TRUE(grid->setCellBackColour(0xFF8000));

    EXPECT_EQ(shown(2, 3, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(shown(2, 3, Qt::BackgroundRole).value<QColor>(), QColor(0, 128, 255));
    for (int32_t row = 1; row < 4; ++row)
        for (int32_t column = 0; column < 7; ++column) {
            if (row == 2 && column == 3) continue;
            EXPECT_EQ(foreAt(row, column), kBlack) << row << "," << column;
            EXPECT_EQ(backAt(row, column), kWhite) << row << "," << column;
        }

    // Writing new text into the coloured cell keeps its colours: text and colours are stored
    // apart.
    ASSERT_TRUE(grid->setCellText(2, 3, "new text"));
    EXPECT_EQ(foreAt(2, 3), 0x0000FFu);
    EXPECT_EQ(backAt(2, 3), 0xFF8000u);
}

// 300 letters are cut down to kCellTextCapacity, and the shortened text is stored without any
// error being reported.
TEST_F(GridCellsTest, TextsAreSingleByteAndCutAtTheCapacity) {
    fillRows(2);
    const std::string longText(300, 'x');
    ASSERT_TRUE(grid->setCellText(1, 1, longText.c_str()));
    EXPECT_EQ(text(1, 1), std::string(GridView::kCellTextCapacity, 'x'));

    // Every byte is stored as written and counts as one letter. Only the view turns the bytes into
    // the letters the test expects.
    ASSERT_TRUE(grid->setCellText(1, 2, "Ren\xE9 M\xFCller"));
    EXPECT_EQ(shown(1, 2, Qt::DisplayRole).toString(), QString::fromUtf8("René Müller"));
    EXPECT_EQ(text(1, 2), "Ren\xE9 M\xFCller");

    // A null text is accepted and stored as the empty text.
    ASSERT_TRUE(grid->setCellText(1, 3, nullptr));
    EXPECT_EQ(text(1, 3), "");

    // The header row is a row of the grid: its texts are the captions the view shows.
    ASSERT_TRUE(grid->setCellText(0, 3, "Time"));
    EXPECT_EQ(text(0, 3), "Time");
    EXPECT_EQ(grid->model()->headerData(3, Qt::Horizontal).toString(), "Time");
}

// asCreated gives the codes that the grid's seven columns have when the grid is made.
TEST_F(GridCellsTest, AlignmentCodesAreKeptPerColumnAndAppliedToDataCells) {
    fillRows(2);
    const int16_t asCreated[] = {1, 1, 4, 7, 4, 4, 1};
    for (int32_t column = 0; column < 7; ++column) {
        int16_t code = -1;
        ASSERT_TRUE(grid->getColumnAlignment(column, code));
        EXPECT_EQ(code, asCreated[column]) << column;
    }

    const std::vector<std::pair<int16_t, Qt::Alignment>> codes = {
        {0, Qt::AlignLeft | Qt::AlignTop},        {1, Qt::AlignLeft | Qt::AlignVCenter},
        {4, Qt::AlignHCenter | Qt::AlignVCenter}, {7, Qt::AlignRight | Qt::AlignVCenter},
        {8, Qt::AlignRight | Qt::AlignBottom},    {9, Qt::AlignLeft | Qt::AlignVCenter},
        {-3, Qt::AlignLeft | Qt::AlignVCenter},
    };
    for (const auto& [code, alignment] : codes) {
        ASSERT_TRUE(grid->setColumnAlignment(5, code));
        int16_t stored = 0;
        ASSERT_TRUE(grid->getColumnAlignment(5, stored));
        EXPECT_EQ(stored, code);
        EXPECT_EQ(shown(1, 5, Qt::TextAlignmentRole).value<Qt::Alignment>(), alignment) << code;
    }
}

// Column 3 has code 7 (right-aligned) and column 1 has code 1 (left-aligned), the codes it was
// created with. Only right-aligned cells lose their leading blanks, and only in what is shown.
TEST_F(GridCellsTest, RightAlignedCellsAreShownWithoutTheirPaddingBlanks) {
    fillRows(2);
    grid->setCellText(1, 3, "     0:03:04");  // Duration, right-aligned as created
    grid->setCellText(1, 1, "  Ann");         // Agent name, left-aligned
    EXPECT_EQ(shown(1, 3, Qt::DisplayRole).toString(), "0:03:04");
    EXPECT_EQ(shown(1, 1, Qt::DisplayRole).toString(), "  Ann");
    EXPECT_EQ(text(1, 3), "     0:03:04") << "the cell keeps its text as written";
}

}  // namespace

namespace {

// The grid keeps a server's bytes as they came and shows them in their own letters.
TEST_F(GridCellsTest, CellsKeepTheServersBytesAndShowThemInTheirOwnLetters) {
    // The first text is not valid UTF-8 and the second is, yet the grid stores both byte for byte
    // and shows each as the letters written in the expected strings.
    fillRows(3);
    ASSERT_TRUE(grid->setCellText(1, 1,
                                  "\x8A"
                                  "imon \x80"));
    ASSERT_TRUE(grid->setCellText(2, 1, "Jos\xC3\xA9"));
    EXPECT_EQ(text(1, 1),
              "\x8A"
              "imon \x80");
    EXPECT_EQ(text(2, 1), "Jos\xC3\xA9");
    EXPECT_EQ(shown(1, 1, Qt::DisplayRole).toString(), QString::fromUtf8("Šimon €"));
    EXPECT_EQ(shown(2, 1, Qt::DisplayRole).toString(), QString::fromUtf8("José"));
}

// The grid's own search of the first column finds what a search cell by cell finds, through
// every change of texts and rows: ids that share their first eight characters, the upper of
// two equal ids, ids equal only in the characters compared, rows removed and rows added again.
TEST_F(GridCellsTest, AFirstColumnSearchFindsWhatACellByCellSearchFinds) {
    // longId is 40 letters long. Row 6 is set to longId + "Y", which can match longId and longId +
    // "X" when only 31 letters are compared and cannot when more are.
    const std::string longId(40, 'L');
    const std::vector<std::string> probes = {"AGENT001", "AGENT0010", "AGENT0011", "A",
                                             "",         "r2c0",      longId,      longId + "X"};
    // The steps run in order, and each one builds on the state the earlier steps left. After every
    // step, all probes are checked with every compared length.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"rows filled", [&] { fillRows(9); }},
        {"ids set",
         [&] {
             // Rows 2 and 5 hold the same id, so the grid's own search must return the upper one,
             // row 2, just as the cell-by-cell search does.
             const char* ids[] = {"AGENT0010", "AGENT0011", "AGENT001", "A", "AGENT0011"};
             for (int32_t row = 1; row <= 5; ++row) grid->setCellText(row, 0, ids[row - 1]);
             grid->setCellText(6, 0, (longId + "Y").c_str());
         }},
        {"row 1 removed", [&] { grid->removeRow(1); }},
        {"rows cut to 3", [&] { grid->setRowCount(3); }},
        {"rows grown again", [&] { grid->setRowCount(8); }},
        {"an id emptied", [&] { grid->setCellText(1, 0, ""); }},
        {"columns cut and grown", [&] {
             grid->setColumnCount(1);
             grid->setColumnCount(7);
             grid->setCellText(2, 0, "AGENT001");
         }}};
    for (const auto& [name, step] : steps) {
        step();
        for (const std::string& probe : probes) {
            for (std::size_t compared : {std::size_t{4}, std::size_t{8}, std::size_t{31}}) {
                // The model counts only data rows, so adding 1 gives the grid's row count with the
                // header row included.
                const int32_t rows = grid->model()->rowCount() + 1;
                // The qualified call runs GridView's own findRowWithText instead of the grid's
                // version, so the cell-by-cell result is the reference the grid's search is
                // compared with.
                EXPECT_EQ(grid->findRowWithText(0, probe.c_str(), compared, 1, rows),
                          grid->GridView::findRowWithText(0, probe.c_str(), compared, 1, rows))
                    << "after " << name << ": \"" << probe << "\" compared " << compared;
            }
        }
    }
}

}  // namespace
