// SPDX-License-Identifier: MIT
#include <QAccessible>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "pending_paints.h"

namespace {

// Counts the paint events a widget receives and keeps the area and time of the last one.
class PaintCounter : public QObject {
  public:
    int paints = 0;
    QRect lastArea;
    QElapsedTimer clock;
    qint64 lastPaintMs = -1;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            lastArea = static_cast<QPaintEvent*>(event)->region().boundingRect();
            if (clock.isValid()) lastPaintMs = clock.elapsed();
        }
        return false;
    }
};

class GridDisplayTest : public GridFixture {
  protected:
    // Lets time pass with the event loop running, for longer than a display frame: only that
    // shows that nothing is painted meanwhile, and the repaint pacer tells a stream from
    // changes now and then by the time between them.
    static void letAFramePass() { QTest::qWait(kLongerThanAFrameMs); }
    static constexpr int kLongerThanAFrameMs = 60;
    // An upper bound only, for a machine busy with other builds and tests.
    static constexpr int kPaintWaitMs = 5000;

    void showAndWatchPainting() {
        fillRows(40);
        show();
        paintPendingChanges(*grid);
        grid->viewport()->installEventFilter(&counter);
    }

    // Waits until a paint has come since `sinceMs` on the counter's clock.
    bool paintedSince(qint64 sinceMs) {
        return QTest::qWaitFor([&] { return counter.lastPaintMs >= sinceMs; }, kPaintWaitMs);
    }

    // The data rows in view: a stream of changes to them is one the screen has to show,
    // while a change to a row scrolled out of view is not painted at all.
    int32_t shownDataRows() const {
        const int lastModelRowInView = grid->rowAt(grid->viewport()->height() - 1);
        return lastModelRowInView < 0 ? grid->model()->rowCount() : lastModelRowInView + 1;
    }

    QRect cellArea(int32_t row, int32_t column) const {
        return grid->visualRect(grid->model()->index(row - 1, column));
    }

    PaintCounter counter;
};

TEST_F(GridDisplayTest, SuspendedCellWritesAreAnnouncedOnceAndOnlyTheirCellsRepainted) {
    showAndWatchPainting();
    QSignalSpy changes(grid->model(), &QAbstractItemModel::dataChanged);

    // Unsuspended, a write is announced and painted at once.
    ASSERT_TRUE(grid->setCellText(2, 2, "now"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints >= 1; }, kPaintWaitMs));

    counter.paints = 0;
    changes.clear();
    grid->setRedraw(false);
    for (int32_t column = 1; column < 6; ++column) ASSERT_TRUE(grid->setCellText(4, column, "a"));
    ASSERT_TRUE(colourCell(3, 2, 0x0000FF, 0x00FFFF));
    ASSERT_TRUE(grid->setCellText(5, 4, "b"));
    EXPECT_EQ(changes.count(), 0);

    grid->setRedraw(true);
    ASSERT_EQ(changes.count(), 1);
    const auto from = changes[0][0].value<QModelIndex>();
    const auto to = changes[0][1].value<QModelIndex>();
    EXPECT_EQ(from.row() + 1, 3);  // grid rows 3 to 5, columns 1 to 5
    EXPECT_EQ(from.column(), 1);
    EXPECT_EQ(to.row() + 1, 5);
    EXPECT_EQ(to.column(), 5);
    paintPendingChanges(*grid);
    EXPECT_EQ(counter.paints, 1);
    const QRect changedArea = cellArea(3, 1).united(cellArea(5, 5)).adjusted(-2, -2, 2, 2);
    EXPECT_TRUE(changedArea.contains(counter.lastArea))
        << "painted " << counter.lastArea.height() << " of " << grid->viewport()->height();

    // Resuming again, with nothing suspended, announces and paints nothing more.
    grid->setRedraw(true);
    letAFramePass();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(counter.paints, 1);
}

TEST_F(GridDisplayTest, AStreamOfChangesIsPaintedAtMostOncePerFrameAndEndsOnItsLastChange) {
    const qreal refreshRate = QGuiApplication::primaryScreen()->refreshRate();
    ASSERT_GE(refreshRate, 24.0);
    const qint64 frameMs = static_cast<qint64>(1000.0 / refreshRate);
    showAndWatchPainting();
    counter.paints = 0;
    counter.clock.start();

    // A change every time the event loop comes round, as under a steady stream of messages.
    // The time of the last write is taken before the event loop runs, since that turn may
    // already paint it.
    const int32_t rows = shownDataRows();
    int writes = 0;
    qint64 lastWriteMs = 0;
    while (counter.clock.elapsed() < 20 * frameMs) {
        const int32_t row = 1 + writes % rows;
        ASSERT_TRUE(
            grid->setCellText(row, 1, std::string("w").append(std::to_string(writes)).c_str()));
        ++writes;
        lastWriteMs = counter.clock.elapsed();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(paintedSince(lastWriteMs)) << "the last change reaches the screen";

    // Repaints start at least a frame apart, however late each one is painted.
    const std::size_t frames = static_cast<std::size_t>(counter.clock.elapsed() / frameMs);
    ASSERT_GT(writes, 40);
    EXPECT_LE(static_cast<std::size_t>(counter.paints), frames + 2) << writes << " writes";
}

TEST_F(GridDisplayTest, AHeavyStreamIsPaintedEveryOtherFrameAndAQuietOneEveryFrameAgain) {
    const qreal refreshRate = QGuiApplication::primaryScreen()->refreshRate();
    ASSERT_GE(refreshRate, 24.0);
    const qint64 frameMs = static_cast<qint64>(1000.0 / refreshRate);
    showAndWatchPainting();
    const int32_t rows = shownDataRows();
    auto stream = [&](int changesPerTurn, qint64 forMs) {
        counter.paints = 0;
        counter.clock.start();
        int writes = 0;
        qint64 lastWriteMs = 0;
        while (counter.clock.elapsed() < forMs) {
            for (int change = 0; change < changesPerTurn; ++change, ++writes)
                grid->setCellText(1 + writes % rows, 1, std::to_string(writes).c_str());
            lastWriteMs = counter.clock.elapsed();
            QTest::qWait(2);  // the stream's pace: a turn of changes every 2 ms or so
        }
        EXPECT_TRUE(paintedSince(lastWriteMs)) << "the last change reaches the screen";
        return static_cast<int>(counter.clock.elapsed() / frameMs);
    };
    // Hundreds of changes a frame: a repaint at most every other frame.
    int frames = stream(60, 40 * frameMs);
    EXPECT_LE(counter.paints, frames / 2 + 2) << frames << " frames";
    EXPECT_GE(counter.paints, 3) << "it still paints";
    // A change now and then is painted in the frame it comes in, also after a single burst
    // (a refresh of every row).
    letAFramePass();
    const qint64 burstMs = counter.clock.elapsed();
    for (int32_t row = 1; row < 40; ++row)
        for (int32_t column = 0; column < 7; ++column) grid->setCellText(row, column, "b");
    // The trickle is counted from the burst's own paint on, which a slow build on a busy
    // machine may take a few frames to make.
    ASSERT_TRUE(paintedSince(burstMs)) << "the burst reaches the screen";
    frames = stream(1, 40 * frameMs);
    EXPECT_GE(counter.paints, frames / 2) << frames << " frames";
}

TEST_F(GridDisplayTest, AnythingBeyondCellsWhileSuspendedHoldsAllPaintingUntilResumed) {
    showAndWatchPainting();
    const std::vector<std::pair<const char*, std::function<void()>>> interruptions = {
        {"the event loop runs", [] {}},
        {"a row is removed", [&] { grid->removeRow(4); }},
        {"the row count changes", [&] { grid->setRowCount(40); }},
        {"a column width changes", [&] { grid->setColumnWidth(1, 2000); }},
        {"the font changes", [&] { grid->setFontSize(11.75f); }},
        {"the grid is resized", [&] { grid->setWindowSize(580, 260); }},
        {"the user scrolls",
         [&] {
             QScrollBar* bar = grid->verticalScrollBar();
             QMetaObject::invokeMethod(
                 bar, [bar] { bar->setValue(bar->value() + 1); }, Qt::QueuedConnection);
         }},
    };
    for (const auto& [name, interrupt] : interruptions) {
        counter.paints = 0;
        grid->setRedraw(false);
        ASSERT_TRUE(grid->setCellText(2, 1, name));
        interrupt();
        letAFramePass();
        EXPECT_EQ(counter.paints, 0) << name;

        grid->setRedraw(true);
        paintPendingChanges(*grid);
        EXPECT_EQ(counter.paints, 1) << name;
        EXPECT_EQ(counter.lastArea, grid->viewport()->rect()) << name << ": whole grid";
    }
    EXPECT_GT(grid->verticalScrollBar()->value(), 0) << "the scroll took place";
}

TEST_F(GridDisplayTest, ChangesToRowsThatWentWhileSuspendedAreNotAnnounced) {
    fillRows(10);
    QSignalSpy changes(grid->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy headerChanges(grid->model(), &QAbstractItemModel::headerDataChanged);
    grid->setRedraw(false);
    ASSERT_TRUE(grid->setCellText(0, 6, "Groups"));
    ASSERT_TRUE(grid->setCellText(8, 6, "gone"));
    ASSERT_TRUE(grid->setCellText(9, 6, "gone"));
    ASSERT_TRUE(grid->setRowCount(3));
    grid->setRedraw(true);

    EXPECT_EQ(headerChanges.count(), 1);
    for (const auto& signal : changes) {
        const auto to = signal[1].value<QModelIndex>();
        EXPECT_TRUE(to.isValid());
        EXPECT_LT(to.row(), grid->model()->rowCount());
    }
    EXPECT_EQ(grid->model()->headerData(6, Qt::Horizontal).toString(), "Groups");
}

TEST_F(GridDisplayTest, RowsRemovedWhileSuspendedStillGetTheirMovedCellsRepainted) {
    fillRows(10);
    QSignalSpy changes(grid->model(), &QAbstractItemModel::dataChanged);
    grid->setRedraw(false);
    ASSERT_TRUE(grid->setCellText(7, 1, "moves up"));
    ASSERT_TRUE(grid->removeRow(4));
    grid->setRedraw(true);

    ASSERT_EQ(changes.count(), 1);
    const int32_t top = changes[0][0].value<QModelIndex>().row() + 1;
    const int32_t bottom = changes[0][1].value<QModelIndex>().row() + 1;
    EXPECT_LE(top, 6);
    EXPECT_GE(bottom, 6);
    EXPECT_EQ(text(6, 1), "moves up");
}

TEST_F(GridDisplayTest, HeaderRowStaysInViewWhileTheDataRowsScroll) {
    fillRows(401);
    host.resize(700, 300);
    grid->setGeometry(8, 8, 600, 250);
    show();
    grid->scrollToBottom();
    paintPendingChanges(*grid);

    EXPECT_GT(grid->rowAt(grid->viewport()->height() / 2) + 1, 300) << "data rows scrolled";
    EXPECT_GT(grid->verticalScrollBar()->value(), 0);
    const QHeaderView* header = grid->horizontalHeader();
    ASSERT_TRUE(header->isVisible());
    EXPECT_GT(header->height(), 0);
    EXPECT_LE(header->geometry().bottom(), grid->viewport()->geometry().top());
    EXPECT_LE(header->y(), grid->frameWidth());
    for (int32_t column = 0; column < 7; ++column) {
        EXPECT_EQ(grid->model()->headerData(column, Qt::Horizontal).toString(), kCaptions[column]);
        EXPECT_EQ(text(0, column), kCaptions[column]);
    }
    EXPECT_FALSE(grid->verticalHeader()->isVisible()) << "no row-number column";
}

TEST_F(GridDisplayTest, FontIsTahomaOrAnInstalledSansFontAtTheExactSize) {
    const QFont font = grid->font();
    if (QFontDatabase::hasFamily("Tahoma")) {
        EXPECT_EQ(font.family(), "Tahoma");
    } else {
        EXPECT_NE(font.family(), "Tahoma");
        EXPECT_TRUE(QFontDatabase::hasFamily(font.family())) << font.family().toStdString();
        EXPECT_EQ(QFontInfo(font).family(), font.family()) << "no silent substitution";
    }
    EXPECT_EQ(font.weight(), 400);
    EXPECT_EQ(font.pointSizeF(), 9.75);
    EXPECT_EQ(grid->getFontSize(), 9.75f);

    // The About box's steps: the sizes must come back exactly, not as Qt rounds them.
    const std::vector<std::pair<float, float>> steps = {
        {-2.0f, 7.75f}, {-2.0f, 5.75f}, {+2.0f, 7.75f}, {+4.0f, 11.75f}};
    for (const auto& [step, expected] : steps) {
        grid->setFontSize(grid->getFontSize() + step);
        EXPECT_EQ(grid->getFontSize(), expected);
        EXPECT_EQ(grid->font().pointSizeF(), static_cast<double>(expected));
    }

    for (float invalid : {0.0f, -4.0f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()}) {
        grid->setFontSize(invalid);
        EXPECT_EQ(grid->getFontSize(), 11.75f) << invalid;
    }
}

TEST_F(GridDisplayTest, RowsGrowWithTheFontAndHugeSizesAreDrawnBounded) {
    fillRows(3);
    show();
    const int rowHeightBefore = grid->rowHeight(0);
    grid->setFontSize(19.75f);
    EXPECT_GT(grid->rowHeight(0), rowHeightBefore);

    grid->setFontSize(1.0e9f);
    EXPECT_EQ(grid->getFontSize(), 1.0e9f);
    EXPECT_LE(grid->font().pointSizeF(), 400.0);
    paintPendingChanges(*grid);  // and painted at that size
}

TEST_F(GridDisplayTest, ColumnWidthsAreKeptInTwipsAndShownInPixels) {
    const int dpi = grid->logicalDpiX();
    for (int32_t column = 0; column < 7; ++column) {
        int32_t twips = 0;
        ASSERT_TRUE(grid->getColumnWidth(column, twips));
        EXPECT_EQ(twips, kWidthsTwips[column]);
        EXPECT_EQ(grid->columnWidth(column), kWidthsTwips[column] * dpi / 1440) << column;
    }

    for (int32_t twips : {0, 1, 1441, std::numeric_limits<int32_t>::max()}) {
        ASSERT_TRUE(grid->setColumnWidth(6, twips));
        int32_t stored = -1;
        ASSERT_TRUE(grid->getColumnWidth(6, stored));
        EXPECT_EQ(stored, twips);
        const int64_t pixels = static_cast<int64_t>(twips) * dpi / 1440;
        EXPECT_EQ(grid->columnWidth(6), std::min<int64_t>(pixels, 32767)) << twips;
    }
}

TEST_F(GridDisplayTest, WindowSizeChangesKeepTheTopLeftCorner) {
    show();
    grid->move(10, 20);
    grid->setWindowSize(300, 101);
    EXPECT_EQ(grid->pos(), QPoint(10, 20));
    EXPECT_EQ(grid->getWindowSize().width, 300);
    EXPECT_EQ(grid->getWindowSize().height, 101);

    grid->setWindowSize(300, 51);  // as small as the size buttons go
    EXPECT_EQ(grid->getWindowSize().height, 51);

    for (auto [width, height] : {std::pair{0, 200}, {200, 0}, {-50, -50}}) {
        grid->setWindowSize(width, height);
        EXPECT_EQ(grid->getWindowSize().width, 300) << width << "x" << height;
        EXPECT_EQ(grid->getWindowSize().height, 51) << width << "x" << height;
    }

    // Beyond the room of all screens together a size is cut to it.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const int32_t huge = std::numeric_limits<int32_t>::max();
    grid->setWindowSize(huge, screen.height() + 1);
    EXPECT_EQ(grid->getWindowSize().width, screen.width());
    EXPECT_EQ(grid->getWindowSize().height, screen.height());
    EXPECT_EQ(grid->pos(), QPoint(10, 20));
    paintPendingChanges(*grid);  // and painted at that size
}

TEST_F(GridDisplayTest, CellsAreReadableThroughAccessibility) {
    fillRows(4);
    show();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->text(QAccessible::Name), "agent grid");
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->tableInterface()->rowCount(), 3);

    QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 4);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), "r2c4");

    // The header row is there too, as the table's column headers.
    QStringList headers;
    for (int child = 0; child < table->childCount(); ++child)
        if (table->child(child)->role() == QAccessible::ColumnHeader)
            headers << table->child(child)->text(QAccessible::Name);
    EXPECT_EQ(headers, QStringList({"AgentID", "Agent name", "Mode", "Duration", "Extension",
                                    "ExtState", "Queues"}));
}

TEST_F(GridDisplayTest, AFooterTakesItsRoomUnderTheRowsAndGivesItBackWhenHiddenOrGone) {
    show();
    const int rowsHeight = grid->viewport()->height();
    auto* footer = new QLabel(QStringLiteral("footer"), grid);
    grid->setFooter(footer, true);
    ASSERT_GT(footer->sizeHint().height(), 0);
    EXPECT_EQ(grid->viewport()->height(), rowsHeight - footer->sizeHint().height());
    EXPECT_EQ(footer->geometry().top(), grid->viewport()->geometry().bottom() + 1);
    EXPECT_EQ(footer->width(), grid->viewport()->width());

    grid->setFooter(footer, false);
    EXPECT_EQ(grid->viewport()->height(), rowsHeight);
    grid->setFooter(footer, true);
    delete footer;
    grid->resize(grid->width() + 10, grid->height() + 10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->viewport()->height() == rowsHeight + 10; },
                                kPaintWaitMs))
        << "the rows have " << grid->viewport()->height() << " pixels, not " << rowsHeight + 10;
}

}  // namespace
