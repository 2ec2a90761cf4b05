// SPDX-License-Identifier: MIT
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <string>
#include <vector>

#include "app/grid/shown_rows_text.h"
#include "board/agent_columns.h"
#include "grid_fixture.h"

namespace {

class GridSelectionTest : public GridFixture {
  protected:
    void clickRow(int32_t row, Qt::KeyboardModifiers modifiers = {}) {
        // Clicks the middle of column 1 of the given grid row.
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
    }
    QColor pixelIn(int32_t row, int32_t column) {
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, column));
        // Away from the text, which is drawn from the left or the middle.
        const QPoint clear(cell.right() - 3, cell.center().y());
        // Grabs the whole viewport on every call, so it reflects the latest paint.
        return grid->viewport()->grab().toImage().pixelColor(clear);
    }
};

// A reader of RFC 4180 text: quoted fields, doubled quotes, CRLF line ends.
std::vector<std::vector<std::string>> readCsv(const std::string& text) {
    // Every line, the last included, is taken to end in CRLF. A lone CR or LF stays inside the
    // field.
    std::vector<std::vector<std::string>> lines(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote adds one quote and skips the second.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            lines.back().push_back(field);
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            lines.back().push_back(field);
            field.clear();
            lines.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    // The last CRLF opened an empty line, and it is dropped here.
    lines.pop_back();  // after the last line end
    return lines;
}

// A time in alarm ("!" before it) is framed in the cell's text colour along its edges, so it
// is seen without telling colours apart; other cells keep their own colour to the edge.
TEST_F(GridSelectionTest, ATimeInAlarmIsFramedInItsTextColour) {
    fillRows(3);
    for (int32_t row : {1, 2}) {
        grid->setCurrentRow(row);
        grid->setCurrentColumn(kColumnDuration);
        // In 0xBBGGRR order this is red 200 with green and blue at 40, the colour expected at the
        // edge of row 2, which is not framed.
        grid->setCellBackColour(0x2828C8);  // dark red
        grid->setCellForeColour(0xFFFFFF);
    }
    grid->setCellText(1, kColumnDuration, "! 0:59:58");
    grid->setCellText(2, kColumnDuration, "  0:59:58");
    show();
    // Paints any queued changes now, so the grab shows the texts and colours just set.
    grid->flushPendingRepaints();
    const QImage image = grid->viewport()->grab().toImage();
    auto edgeOf = [&](int32_t row) {
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, kColumnDuration));
        // Samples the centre of the cell's top edge, where only a frame would differ from the
        // background.
        return image.pixelColor(QPoint(cell.center().x(), cell.top()));
    };
    EXPECT_EQ(edgeOf(1), QColor(255, 255, 255)) << "the frame of the time in alarm";
    EXPECT_EQ(edgeOf(2), QColor(200, 40, 40)) << "a time not in alarm";
}

TEST_F(GridSelectionTest, CtrlCCopiesTheSelectedRowsAsShownHeaderFirst) {
    fillRows(6);
    // This name carries a non-ASCII byte. The expected clipboard text shows it converted for
    // display, not copied as the raw byte.
    grid->setCellText(2, 1,
                      "\x8A"
                      "imon");
    show();
    clickRow(4);
    clickRow(2, Qt::ControlModifier);
    clickRow(5, Qt::ControlModifier);
    // Clears the clipboard first, so text left from earlier cannot match.
    QGuiApplication::clipboard()->clear();
    ASSERT_EQ(grid->selectionModel()->selectedRows().size(), 3);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);

    // Rows are copied in grid order under the caption row, not in the order they were clicked (4,
    // 2, 5).
    const QString expected = QString::fromUtf8(
        "AgentID\tAgent name\tMode\tDuration\tExtension\tExtState\tQueues\n"
        "r2c0\tŠimon\tr2c2\tr2c3\tr2c4\tr2c5\tr2c6\n"
        "r4c0\tr4c1\tr4c2\tr4c3\tr4c4\tr4c5\tr4c6\n"
        "r5c0\tr5c1\tr5c2\tr5c3\tr5c4\tr5c5\tr5c6\n");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

TEST_F(GridSelectionTest, ASelectedRowKeepsItsStateColoursUnderALightOverlay) {
    fillRows(4);
    ASSERT_TRUE(colourCell(2, 2, 0x000000, 0x00FFFF));  // black on yellow
    show();
    const QColor before = pixelIn(2, 2);
    clickRow(2);
    ASSERT_EQ(grid->selectionModel()->selectedRows().size(), 1);
    const QColor selected = pixelIn(2, 2);
    const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_NE(selected, highlight);
    for (auto channel : {&QColor::red, &QColor::green, &QColor::blue}) {
        // The tolerance per channel is a third of the gap between the highlight and the unselected
        // colour, plus 4. For example, a channel at 0 with the highlight at 120 may move by at
        // most 44.
        const int room = std::abs((highlight.*channel)() - (before.*channel)()) / 3 + 4;
        EXPECT_LE(std::abs((selected.*channel)() - (before.*channel)()), room)
            << before.name().toStdString() << " became " << selected.name().toStdString();
    }
}

TEST_F(GridSelectionTest, CsvHoldsEveryShownRowQuotedWhereNeededWithSecondsLast) {
    fillRows(4);
    grid->setCellText(1, 1, "Smith, \"Bo\"");
    // Day count, then time. The Seconds column expects 1 × 86400 + 5 = 86405, and the Duration
    // column keeps the text without its leading spaces.
    grid->setCellText(1, kColumnDuration, "   1  0:00:05");
    grid->setCellText(2, 1, "Jos\xC3\xA9");
    // Text that is not a time leaves the Seconds field empty.
    grid->setCellText(2, kColumnDuration, "#ERR");
    grid->setCellText(3, kColumnDuration, "     0:01:00");

    const QByteArray csv =
        csvOfShownRows(*grid->model(), kColumnDuration, QStringLiteral("Seconds"));
    // The three-byte mark is cut off before parsing.
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF")) << "UTF-8 byte-order mark";
    const auto lines = readCsv(csv.mid(3).toStdString());
    // One header line and one line for each of the three data rows from fillRows(4).
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (std::vector<std::string>{"AgentID", "Agent name", "Mode", "Duration",
                                                  "Extension", "ExtState", "Queues", "Seconds"}));
    EXPECT_EQ(lines[1][1], "Smith, \"Bo\"");
    EXPECT_EQ(lines[1][3], "1  0:00:05");
    EXPECT_EQ(lines[1][7], "86405");
    EXPECT_EQ(lines[2][1], "José");
    EXPECT_EQ(lines[2][7], "");
    EXPECT_EQ(lines[3][7], "60");
}

TEST_F(GridSelectionTest, TheEmptyAreaFollowsTheWindowsColoursAndCellsStayBlackOnWhite) {
    QPalette dark = host.palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    host.setPalette(dark);
    fillRows(2);
    show();
    EXPECT_EQ(grid->viewport()->palette().color(QPalette::Base), QColor(30, 30, 30));
    const QImage image = grid->viewport()->grab().toImage();
    // A pixel near the bottom-right corner lies below the two rows, in the empty area.
    EXPECT_EQ(image.pixelColor(image.width() - 2, image.height() - 2), QColor(30, 30, 30));
    EXPECT_EQ(pixelIn(1, 0), QColor(Qt::white)) << "an uncoloured cell is white";
}

}  // namespace
