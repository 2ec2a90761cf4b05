// SPDX-License-Identifier: MIT
// Time to apply a large layout file (Restore, -restore) in the real main window, on the
// offscreen platform: files of 1, 10 and 50 MB of valid lines of three kinds, a saved layout
// again and again, lines that change the font and the fit every time, and every form in
// turn. The time per MB should not grow with the size.
//
// Usage: layout_restore_bench [largest size in MB: 1, 10 or 50 (the default)]

#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/brevix_dlg.h"
#include "e2e_figures.h"
#include "e2e_scratch_dir.h"
#include "settings/clock.h"

namespace {

// About a second for 50 MB of any kind, as the options file takes.
constexpr double kAimSecondsFor50Mb = 1.0;
constexpr std::size_t kBytesPerMb = 1000000;

struct LayoutKind {
    const char* name;
    const char* lines;  // repeated until the file has its size
};

constexpr LayoutKind kKinds[] = {
    {"saved layout",
     "tablesize=573,497;\nwindowsize=600,540;\nfontsize=9.750000;\ncolumn=0,800,0,AgentID;\n"
     "column=1,1600,0,Agent name;\ncolumn=2,1400,0,Mode;\ncolumn=3,1000,0,Duration;\n"
     "column=4,900,0,Extension;\ncolumn=5,1200,0,ExtState;\ncolumn=6,1200,0,Queues;\n"
     "hideloggedout=1;\nshowheldtime=0;\ndisableredrawsavemode=1;\nqueuesfilter=7001,7002;\n"},
    {"font and fit each line", "fontsize=12;\nfitgrid=1;\nfontsize=9;\nfitgrid=0;\n"},
    {"every form in turn",
     "tablesize=700,450;\nwindowsize=820,610;\nfontsize=11;\ncolumn=1,2000,1,Name;\n"
     "hideloggedout=0;\nshowheldtime=1;\ndisableredrawsavemode=0;\nqueuesfilter=8001;\n"
     "fitgrid=1;\nstatecounters=1;\nsortcolumn=3,1;\nfitgrid=0;\nfontsize=9.75;\n"},
};

void writeLayout(const std::string& path, const char* lines, std::size_t bytes) {
    std::ofstream out(path, std::ios::binary);
    const std::string block(lines);
    for (std::size_t written = 0; written < bytes; written += block.size()) out << block;
}

double secondsToRestore(const SystemClock& clock) {
    const char* arguments[] = {"brevix"};
    CBrevixDlg window(1, arguments, clock);
    const int64_t start = monotonicNanos();
    window.core().layout().restoreTableConfig();
    return static_cast<double>(monotonicNanos() - start) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    const int largest = argc > 1 ? std::atoi(argv[1]) : 50;
    ScratchDir scratch;
    if (scratch.path().empty() || chdir(scratch.path().c_str()) != 0) return 1;
    SystemClock clock;

    for (const LayoutKind& kind : kKinds) {
        std::printf("%s:\n", kind.name);
        for (int megabytes : {1, 10, 50}) {
            if (megabytes > largest) continue;
            writeLayout(scratch.file("BrevixTable.cfg"), kind.lines, megabytes * kBytesPerMb);
            const double seconds = secondsToRestore(clock);
            std::string label = "  " + std::to_string(megabytes) + " MB";
            if (megabytes == 50) {
                printFigure(label.c_str(), seconds, "s", Aim::Below, kAimSecondsFor50Mb);
            } else {
                printInfo(label.c_str(), seconds, "s");
            }
            printInfo("    per MB", seconds / megabytes, "s");
        }
    }
    return 0;
}
