// SPDX-License-Identifier: MIT
#include <QEvent>
#include <QHeaderView>
#include <QObject>
#include <string>

#include "app/grid/msflexgrid1.h"
#include "window_fixture.h"

namespace {

// Counts the font changes a widget is told of.
class FontChangeCounter : public QObject {
  public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FontChange) ++count;
        return false;
    }
};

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
    FontChangeCounter fontChanges;
    grid->installEventFilter(&fontChanges);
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

}  // namespace
