// SPDX-License-Identifier: MIT
// Writes what the main window takes to a spreadsheet, for a reader outside the program:
//   brevix-shown-rows-writer <folder> <agent name>...
// Each name becomes the name of an agent row (its id the row's number, its queues the name
// too). Export CSV... writes <folder>/agents.csv; Ctrl+C on every row puts the clipboard's
// text into <folder>/copied.tsv (UTF-8).
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>
#include <string>

#include "app/brevix_dlg.h"
#include "app/grid/msflexgrid1.h"
#include "board/agent_columns.h"
#include "support/fake_clock.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2) return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    FakeClock clock;
    const char* arguments[] = {"brevix"};
    auto window = std::make_unique<CBrevixDlg>(1, arguments, clock);

    GridView& grid = window->grid();
    grid.setRowCount(argc - 1);
    for (int row = 1; row < argc - 1; ++row) {
        grid.setCellText(row, kColumnId, std::to_string(row).c_str());
        grid.setCellText(row, kColumnName, argv[row + 1]);
        grid.setCellText(row, kColumnQueues, argv[row + 1]);
    }
    if (!window->exportShownRows(folder.filePath(QStringLiteral("agents.csv")))) return 1;

    auto* shown = window->findChild<CMsflexgrid1*>();
    if (shown == nullptr) return 1;
    shown->setFocus();
    shown->selectAll();
    QTest::keyClick(shown, Qt::Key_C, Qt::ControlModifier);
    QFile copied(folder.filePath(QStringLiteral("copied.tsv")));
    if (!copied.open(QIODevice::WriteOnly)) return 1;
    copied.write(QGuiApplication::clipboard()->text().toUtf8());
    return copied.flush() ? 0 : 1;
}
