// SPDX-License-Identifier: MIT
#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QObject>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/grid/msflexgrid1.h"
#include "app/grid/state_counters_strip.h"
#include "window_fixture.h"

namespace {

// Counts the events of the given kinds an object is told of.
class RestoreEventCounter : public QObject {
  public:
    explicit RestoreEventCounter(std::vector<QEvent::Type> types) : types_(std::move(types)) {}
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        for (QEvent::Type type : types_)
            if (event->type() == type) ++count;
        return false;
    }

  private:
    std::vector<QEvent::Type> types_;
};

QAction* restoredActionNamed(CBrevixDlg& window, const char* text) {
    for (QAction* action : window.actions())
        if (action->text() == QLatin1String(text)) return action;
    return nullptr;
}

class LayoutRestoreWork : public WindowTest {};

// The lines of a long layout file change the font and the fit again and again; the texts are
// measured and the columns laid out once for the whole file, not once a line, so a file's
// time grows with its lines only by reading them. The end is what the last lines leave.
TEST_F(LayoutRestoreWork, ALongFileLaysTheGridOutOnceInTheStateItsLastLinesLeave) {
    auto window = makeWindow();
    auto* grid = window->findChild<CMsflexgrid1*>();
    ASSERT_NE(grid, nullptr);
    // A fitted grid's columns share its width only when their own widths leave room over.
    // The template's pixels come from the dialog font, narrower under Wine than the Linux
    // stand-in for it, so the window is made wide enough for any of them.
    window->resize(2 * window->width(), window->height());
    RestoreEventCounter fontChanges({QEvent::FontChange});
    grid->installEventFilter(&fontChanges);
    auto* strip = window->findChild<StateCountersStrip*>();
    ASSERT_NE(strip, nullptr);
    RestoreEventCounter stripShownOrHidden({QEvent::ShowToParent, QEvent::HideToParent});
    strip->installEventFilter(&stripShownOrHidden);
    int menuItemChanges = 0;
    for (const char* item : {"Fit grid to window", "State counters"}) {
        QObject::connect(restoredActionNamed(*window, item), &QAction::changed,
                         [&menuItemChanges] { ++menuItemChanges; });
    }
    int sectionResizes = 0;
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionResized,
                     [&sectionResizes] { ++sectionResizes; });

    constexpr int kRepeats = 2000;
    std::string layout;
    for (int i = 0; i < kRepeats; ++i)
        layout += "fontsize=12;\nfitgrid=1;\ncolumn=1,2000,0,Name;\nfontsize=9;\nfitgrid=0;\n";
    layout += "fontsize=11;\nfitgrid=1;\n";
    workDir.write("BrevixTable.cfg", layout);
    window->core().layout().restoreTableConfig();

    EXPECT_LE(fontChanges.count, 2) << "once for the whole file, not " << 2 * kRepeats;
    EXPECT_LE(sectionResizes, 4 * grid->getColumnCount()) << "not a few for every line";
    EXPECT_LE(stripShownOrHidden.count, 1) << "the counters strip is shown once, at the end";
    EXPECT_LE(menuItemChanges, 2) << "the menu's fit and counters items are checked at the end";

    EXPECT_EQ(grid->getFontSize(), 11.0f);
    EXPECT_EQ(grid->font().pointSizeF(), 11.0) << "the font is applied";
    EXPECT_TRUE(window->viewOptions().isGridFitted());
    EXPECT_TRUE(window->viewOptions().areStateCountersShown());
    int own = 0;
    int shared = 0;
    for (int column = 0; column < grid->getColumnCount(); ++column) {
        int32_t twips = 0;
        ASSERT_TRUE(grid->getColumnWidth(column, twips));
        own += twips * grid->logicalDpiX() / 1440;
        shared += grid->horizontalHeader()->sectionSize(column);
    }
    ASSERT_LT(own, grid->viewport()->width()) << "the columns' own widths leave room to share";
    EXPECT_NEAR(shared, grid->viewport()->width(), grid->getColumnCount())
        << "the columns share the width of the fitted grid as laid out at the end";
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Name");
}

// One line of a layout file, written out for the file and worked through by the rule the
// window follows for it.
struct MixedLayoutLine {
    enum Kind { Font, Column, Fit, Counters, TableSize, WindowSize } kind;
    double a = 0;  // points, column, 0/1 or width
    int b = 0;     // width in twips or height

    std::string text() const {
        char line[64];
        switch (kind) {
            case Font:
                std::snprintf(line, sizeof line, "fontsize=%g;\n", a);
                break;
            case Column:
                std::snprintf(line, sizeof line, "column=%d,%d,0,Caption;\n", int(a), b);
                break;
            case Fit:
                std::snprintf(line, sizeof line, "fitgrid=%d;\n", int(a));
                break;
            case Counters:
                std::snprintf(line, sizeof line, "statecounters=%d;\n", int(a));
                break;
            case TableSize:
                std::snprintf(line, sizeof line, "tablesize=%d,%d;\n", int(a), b);
                break;
            case WindowSize:
                std::snprintf(line, sizeof line, "windowsize=%d,%d;\n", int(a), b);
                break;
        }
        return line;
    }
};

// What the window shows after a layout's lines, worked out one line after the other: a font
// line scales every column's width by the change of size, a column line sets its column's
// width as it is, fitting shows the counters and keeps the grid's size and the counters'
// choice for when it ends, a table size waits for the fit to end.
struct MixedLayoutOutcome {
    float points = 0;
    std::vector<int32_t> twips;
    bool fitted = false;
    bool counters = false;
    bool countersBeforeFit = false;
    QSize grid;
    QSize gridBeforeFit;
    std::optional<QSize> window;  // as the file last set it

    void apply(const MixedLayoutLine& line) {
        switch (line.kind) {
            case MixedLayoutLine::Font: {
                const auto newPoints = static_cast<float>(line.a);
                const double ratio = static_cast<double>(newPoints) / points;
                for (int32_t& width : twips)
                    width = static_cast<int32_t>(std::round(width * ratio));
                points = newPoints;
                break;
            }
            case MixedLayoutLine::Column:
                twips[static_cast<std::size_t>(line.a)] = line.b;
                break;
            case MixedLayoutLine::Fit:
                setFitted(line.a != 0);
                break;
            case MixedLayoutLine::Counters:
                counters = line.a != 0;
                break;
            case MixedLayoutLine::TableSize:
                if (!fitted) grid = QSize(int(line.a), line.b);
                break;
            case MixedLayoutLine::WindowSize:
                window = QSize(int(line.a), line.b);
                break;
        }
    }

    void setFitted(bool fit) {
        if (fit == fitted) return;
        fitted = fit;
        if (fit) {
            countersBeforeFit = counters;
            counters = true;
            gridBeforeFit = grid;
        } else {
            counters = countersBeforeFit;
            grid = gridBeforeFit;
        }
    }
};

struct MixedLayoutCase {
    const char* name;
    std::vector<MixedLayoutLine> lines;
};

using Mixed = MixedLayoutLine;

// Files that mix font, column, fit, counters and size lines in the orders that matter.
const std::vector<MixedLayoutCase>& mixedLayoutCases() {
    static const std::vector<MixedLayoutCase> cases = {
        {"a column's width set between two fonts is scaled by the second",
         {{Mixed::Font, 12}, {Mixed::Column, 1, 2000}, {Mixed::Font, 9}}},
        {"a font step after another scales the widths it left",
         {{Mixed::Font, 11},
          {Mixed::Font, 7.5},
          {Mixed::Column, 4, 1111},
          {Mixed::Font, 13.25},
          {Mixed::Font, 8}}},
        {"a table size while fitted waits, and unfitting brings back the size before",
         {{Mixed::TableSize, 400, 300},
          {Mixed::Fit, 1},
          {Mixed::TableSize, 500, 250},
          {Mixed::Fit, 0},
          {Mixed::Column, 2, 1700}}},
        {"the counters chosen before fitting come back when the fit ends",
         {{Mixed::Counters, 1}, {Mixed::Fit, 1}, {Mixed::Counters, 0}, {Mixed::Fit, 0}}},
        {"counters turned off while fitted stay off at the end",
         {{Mixed::Fit, 1}, {Mixed::Font, 12}, {Mixed::Counters, 0}, {Mixed::WindowSize, 700, 640}}},
        {"repeated fit lines and fonts around a window size end fitted",
         {{Mixed::WindowSize, 760, 660},
          {Mixed::Fit, 1},
          {Mixed::Fit, 1},
          {Mixed::Font, 11},
          {Mixed::Fit, 0},
          {Mixed::TableSize, 420, 280},
          {Mixed::Fit, 1},
          {Mixed::Column, 2, 1800},
          {Mixed::Font, 10}}},
        {"fit and counters lines that change nothing",
         {{Mixed::Fit, 0}, {Mixed::Counters, 0}, {Mixed::Fit, 0}, {Mixed::TableSize, 450, 320}}},
        {"unfitted at the end with the counters turned on after the fit",
         {{Mixed::Fit, 1},
          {Mixed::Fit, 0},
          {Mixed::Counters, 1},
          {Mixed::Font, 14},
          {Mixed::Fit, 1},
          {Mixed::Fit, 0}}},
    };
    return cases;
}

// The grid's header shows each column at its own width, or, fitted, at a share of the rows'
// width when their own widths leave room over.
void expectRestoredWidths(CMsflexgrid1& grid, const MixedLayoutOutcome& expected) {
    const int columns = grid.getColumnCount();
    int own = 0;
    int shown = 0;
    for (int column = 0; column < columns; ++column) {
        const int pixels =
            expected.twips[static_cast<std::size_t>(column)] * grid.logicalDpiX() / 1440;
        own += pixels;
        shown += grid.horizontalHeader()->sectionSize(column);
        if (!expected.fitted) {
            EXPECT_EQ(grid.horizontalHeader()->sectionSize(column), pixels);
        }
    }
    if (expected.fitted && own < grid.viewport()->width()) {
        EXPECT_NEAR(shown, grid.viewport()->width(), columns);
    } else {
        EXPECT_EQ(shown, own);
    }
}

void expectRestoredOutcome(CBrevixDlg& window, const MixedLayoutOutcome& expected) {
    auto* grid = window.findChild<CMsflexgrid1*>();
    auto* strip = window.findChild<StateCountersStrip*>();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(grid->getFontSize(), expected.points);
    EXPECT_EQ(grid->font().pointSizeF(), expected.points);
    for (int column = 0; column < grid->getColumnCount(); ++column) {
        int32_t twips = 0;
        ASSERT_TRUE(grid->getColumnWidth(column, twips));
        EXPECT_EQ(twips, expected.twips[static_cast<std::size_t>(column)]) << "column " << column;
    }
    expectRestoredWidths(*grid, expected);

    EXPECT_EQ(window.viewOptions().isGridFitted(), expected.fitted);
    EXPECT_EQ(restoredActionNamed(window, "Fit grid to window")->isChecked(), expected.fitted);
    EXPECT_EQ(window.viewOptions().areStateCountersShown(), expected.counters);
    EXPECT_EQ(restoredActionNamed(window, "State counters")->isChecked(), expected.counters);
    EXPECT_EQ(strip->isVisible(), expected.counters);
    // The rows end where the strip, or else the scroll bar or the frame, begins.
    const QRect rows = grid->viewport()->geometry();
    const QScrollBar* bar = grid->horizontalScrollBar();
    const int barHeight = bar->isVisibleTo(grid) ? bar->height() : 0;
    const int footer = expected.counters ? strip->height() : 0;
    EXPECT_EQ(grid->height() - rows.bottom() - 1, grid->frameWidth() + barHeight + footer);
    if (expected.counters) {
        EXPECT_EQ(strip->geometry().top(), rows.bottom() + 1);
    }

    const GridView::PixelSize outer = window.getMainWindowSize();
    if (expected.window) {
        EXPECT_EQ(QSize(outer.width, outer.height), *expected.window);
    }
    if (expected.fitted) {
        EXPECT_GT(window.minimumWidth(), 0) << "no smaller than the template";
        const int rightGap = window.width() - grid->geometry().right() - 1;
        EXPECT_GE(rightGap, 0) << "the grid fills the window";
        EXPECT_LE(rightGap, 10);
    } else {
        EXPECT_EQ(grid->size(), expected.grid);
        EXPECT_EQ(window.minimumSize(), QSize(0, 0));
    }
}

// Each file is applied to a window not shown yet (-restore) and to one on the screen (About >
// Restore), and leaves the state its lines give one after the other.
TEST_F(LayoutRestoreWork, MixedLinesLeaveTheStateTheyGiveOneAfterTheOther) {
    for (const MixedLayoutCase& layout : mixedLayoutCases()) {
        for (const bool shownFirst : {false, true}) {
            SCOPED_TRACE(std::string(layout.name) + (shownFirst ? ", window shown" : ", not yet"));
            auto window = makeWindow();
            if (shownFirst) {
                window->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
            }
            auto* grid = window->findChild<CMsflexgrid1*>();
            ASSERT_NE(grid, nullptr);
            MixedLayoutOutcome expected;
            expected.points = grid->getFontSize();
            for (int column = 0; column < grid->getColumnCount(); ++column) {
                int32_t twips = 0;
                grid->getColumnWidth(column, twips);
                expected.twips.push_back(twips);
            }
            expected.grid = grid->size();

            std::string file;
            for (const MixedLayoutLine& line : layout.lines) {
                file += line.text();
                expected.apply(line);
            }
            workDir.write("BrevixTable.cfg", file);
            window->core().layout().restoreTableConfig();
            if (!shownFirst) {
                window->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
            }
            // A window shown after the file learns its frame and takes the file's size again.
            EXPECT_TRUE(QTest::qWaitFor([&] {
                const GridView::PixelSize outer = window->getMainWindowSize();
                return !expected.window || QSize(outer.width, outer.height) == *expected.window;
            }));
            QCoreApplication::processEvents();
            expectRestoredOutcome(*window, expected);
        }
    }
}

}  // namespace
