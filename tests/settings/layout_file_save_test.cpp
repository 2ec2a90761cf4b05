// SPDX-License-Identifier: MIT
// Save: what the layout file holds, its backups, and saves that fail.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>
#include <string>

#include "settings/layout_file_fixture.h"
#include "settings/logged_texts.h"

// A first save writes exactly kSavedLayout with the platform's line ends, and the directory
// holding a single entry proves no backup was made.
TEST_F(LayoutFileTest, FirstSaveWritesTheLayoutByteForByte) {
    layout.saveTableConfig();

    EXPECT_EQ(dir.read("BrevixTable.cfg"), withLineEnds(kSavedLayout));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    EXPECT_TRUE(messages.statusHistory.empty());
    EXPECT_TRUE(messages.messageBoxes.empty());
}

// Both lines go just before the end-of-file comment, each after a blank line and its own comment
// line.
TEST_F(LayoutFileTest, AFittedGridAddsItsLineBeforeTheEndAndComesBack) {
    window.fitted = true;
    window.counters = true;  // as fitting turns them on
    layout.saveTableConfig();

    std::string expected = kSavedLayout;
    expected.insert(expected.rfind("\n# End Of File"),
                    "\n# fit grid to window: fitgrid=<0/1>;\nfitgrid=1;\n"
                    "\n# state counters under the grid: statecounters=<0/1>;\nstatecounters=1;\n");
    EXPECT_EQ(dir.read("BrevixTable.cfg"), withLineEnds(expected));

    window.fitted = false;
    clearCalls();
    layout.restoreTableConfig();
    EXPECT_TRUE(window.fitted);
    // The counters line follows the fit line in the file, so its call is the last one the window
    // records.
    EXPECT_EQ(window.calls.back(), "setStateCountersShown(1)");
    restore("fitgrid=0;\n");
    EXPECT_FALSE(window.fitted);
}

// fitgrid is written only while fitted, sortcolumn only when a column other than -1 is set, and
// statecounters when either fitting or the counters are on, which is why the second case writes
// statecounters=0.
TEST_F(LayoutFileTest, ViewOptionLinesAreWrittenOnlyWhenUsedAndComeBackInTheirOrder) {
    struct Case {
        bool fitted;
        bool counters;
        int32_t sortColumn;
        bool descending;
        std::string lines;
    };
    const std::string fit = "\n# fit grid to window: fitgrid=<0/1>;\nfitgrid=1;\n";
    const std::string counters = "\n# state counters under the grid: statecounters=<0/1>;\n";
    const std::string sort =
        "\n# rows shown sorted: sortcolumn=<column>,<0 ascending/1 descending>;\n";
    const Case cases[] = {
        {false, true, -1, false, counters + "statecounters=1;\n"},
        {true, false, -1, false, fit + counters + "statecounters=0;\n"},
        {true, true, 3, true, fit + counters + "statecounters=1;\n" + sort + "sortcolumn=3,1;\n"},
        {false, false, 0, false, sort + "sortcolumn=0,0;\n"},
    };
    for (const Case& c : cases) {
        window.fitted = c.fitted;
        window.counters = c.counters;
        window.sortColumn = c.sortColumn;
        window.sortDescending = c.descending;
        layout.saveTableConfig();
        std::string expected = kSavedLayout;
        expected.insert(expected.rfind("\n# End Of File"), c.lines);
        EXPECT_EQ(dir.read("BrevixTable.cfg"), withLineEnds(expected)) << c.lines;

        // The window goes back to its default view options, so restore has to set every value from
        // the file.
        resetViewOptions();
        layout.restoreTableConfig();
        EXPECT_EQ(window.fitted, c.fitted) << c.lines;
        EXPECT_EQ(window.counters, c.counters) << c.lines;
        EXPECT_EQ(window.sortColumn, c.sortColumn) << c.lines;
        EXPECT_EQ(window.sortDescending, c.descending) << c.lines;
        // Removing the file keeps the next save from moving it to a backup, so each case starts as
        // a first save.
        std::filesystem::remove(dir.path() / "BrevixTable.cfg");
    }
    resetViewOptions();
    // 5000000000 does not fit 32 bits and x is no number, so both lines are dropped and the sort
    // column stays -1 and the counters off.
    restore("sortcolumn=5000000000,1;\nstatecounters=x;\n");
    EXPECT_EQ(window.sortColumn, -1);
    EXPECT_FALSE(window.counters);
}

// view=tiles; is written only while the tiles show; a file may also name the grid, and a
// view the board does not know changes nothing.
TEST_F(LayoutFileTest, ViewLineNamesTheTilesOnlyWhileTheyShow) {
    // The tiles line is inserted before the end-of-file comment just like the other view option
    // lines.
    window.tiles = true;
    layout.saveTableConfig();
    std::string expected = kSavedLayout;
    expected.insert(expected.rfind("\n# End Of File"),
                    "\n# the agents shown as tiles: view=tiles;\nview=tiles;\n");
    EXPECT_EQ(dir.read("BrevixTable.cfg"), withLineEnds(expected));
    window.tiles = false;
    layout.restoreTableConfig();
    EXPECT_TRUE(window.tiles);

    restore("view=grid;\n");
    EXPECT_FALSE(window.tiles);
    // list and an empty view are not known, so they change nothing and the tiles set by the first
    // line stay shown.
    restore("view=tiles;\nview=list;\nview=;\n");
    EXPECT_TRUE(window.tiles);
    EXPECT_EQ(window.calls.back(), "setTilesShown(1)");
}

TEST_F(LayoutFileTest, ColumnLinesCutCaptionsAndPrintSignedAlignments) {
    // An empty caption is written as nothing before the ';', the long one cut to its first 31
    // characters, and the negative alignment with its sign.
    grid.setCellText(0, 1, "");
    grid.setCellText(0, 2, "A caption that is longer than thirty-one characters");
    grid.setColumnAlignment(3, -7);
    window.queueFilter.clear();

    layout.saveTableConfig();

    const std::string saved = dir.read("BrevixTable.cfg");
    EXPECT_NE(saved.find(withLineEnds("column=1,1600,0,;\n")), std::string::npos);
    EXPECT_NE(saved.find(withLineEnds("column=2,1400,0,A caption that is longer than t;\n")),
              std::string::npos);
    EXPECT_NE(saved.find(withLineEnds("column=3,1000,-7,Duration;\n")), std::string::npos);
    // An empty filter box writes neither the comment nor the line.
    EXPECT_EQ(saved.find("queue"), std::string::npos);
    EXPECT_NE(saved.find(withLineEnds("disableredrawsavemode=1;\n\n# End Of File\n")),
              std::string::npos);
}

// The clock reads 2^32 + 1234 seconds, and the backup is named -1234 because only the low 32 bits
// of the seconds are used.
TEST_F(LayoutFileTest, SaveMovesTheOldFileToABackupNamedWithTheLow32BitsOfTheTime) {
    dir.write("BrevixTable.cfg", "old layout\n");
    clock.now = (int64_t{1} << 32) + 1234;

    layout.saveTableConfig();

    EXPECT_EQ(dir.read("BrevixTable-1234.cfg"), "old layout\n");
    EXPECT_EQ(dir.read("BrevixTable.cfg"), withLineEnds(kSavedLayout));
    EXPECT_TRUE(messages.messageBoxes.empty());

    // 1700000000 fits in 32 bits and appears whole; the earlier backup stays, so backups gather
    // rather than replace each other.
    clock.now = 1700000000;
    layout.saveTableConfig();
    EXPECT_EQ(dir.read("BrevixTable-1700000000.cfg"), withLineEnds(kSavedLayout));
    EXPECT_EQ(dir.read("BrevixTable-1234.cfg"), "old layout\n");
}

// With debug on, the second save in one second moves the first file to the backup name for
// 1700000000; the third finds that name taken, so the rename fails, the warning goes to the status
// line, a message box and the log, and the main file is overwritten in place.
TEST_F(LayoutFileTest, SecondSaveInTheSameSecondWarnsKeepsTheBackupAndOverwrites) {
    settings.debug = 1;
    layout.saveTableConfig();
    layout.saveTableConfig();  // the first file becomes BrevixTable-1700000000.cfg
    window.checked[0] = false;

    layout.saveTableConfig();  // that name is taken now

    const char* warning =
        "**WRN** [Save] failed to rename(BrevixTable.cfg,BrevixTable-1700000000.cfg)";
    EXPECT_EQ(messages.statusLine, warning);
    EXPECT_EQ(messages.messageBoxes, Texts{warning});
    EXPECT_EQ(loggedTexts(dir), Texts{warning});
    EXPECT_EQ(dir.read("BrevixTable-1700000000.cfg"), withLineEnds(kSavedLayout));
    // hideloggedout=0 comes only from the third save, proving its content reached the main file
    // despite the failed rename.
    EXPECT_NE(dir.read("BrevixTable.cfg").find("hideloggedout=0;"), std::string::npos);
}

// Without debug the same rename failure still shows its message box and keeps the older backup,
// but no log file is created.
TEST_F(LayoutFileTest, RenameWarningStaysOutOfTheLogWithoutDebug) {
    dir.write("BrevixTable.cfg", "old\n");
    dir.write("BrevixTable-1700000000.cfg", "older\n");

    layout.saveTableConfig();

    EXPECT_EQ(messages.messageBoxes.size(), 1u);
    EXPECT_EQ(dir.read("BrevixTable-1700000000.cfg"), "older\n");
    EXPECT_FALSE(dir.exists("BrevixLog-20240305.debug"));
}

// A directory under the layout file's name can be neither moved onto the taken backup name
// nor opened for writing, whoever runs the test.
TEST_F(LayoutFileTest, SaveThatCannotOpenTheFileReportsAndWritesNothing) {
    settings.debug = 1;
    // The directory under the layout name makes the rename fail first with a warning, then the
    // open for writing fails with an error, giving two message boxes.
    std::filesystem::create_directory(dir.path() / "BrevixTable.cfg");
    dir.write("BrevixTable-1700000000.cfg", "older\n");

    layout.saveTableConfig();

    const char* error =
        "**ERR** [Save] failed to open output file [BrevixTable.cfg]; function aborted";
    EXPECT_EQ(messages.statusLine, error);
    ASSERT_EQ(messages.messageBoxes.size(), 2u);
    EXPECT_EQ(messages.messageBoxes[1], error);
    // Only the rename warning reaches the log.
    EXPECT_EQ(loggedTexts(dir),
              Texts{"**WRN** [Save] failed to rename(BrevixTable.cfg,BrevixTable-1700000000.cfg)"});
}

#ifndef _WIN32
namespace {

// A disk that fills up while the layout is written: the process may write files of at most
// `bytes` bytes for as long as it lives, and a write past that fails (EFBIG) as it would on a
// full disk, instead of ending the process.
class FileSizeLimit {
  public:
    // SIGXFSZ is ignored before the soft limit is lowered, so a write past the limit fails with an
    // error instead of ending the process; only rlim_cur is changed, keeping the hard limit so the
    // old value can be set back.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = before_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit is raised again before the old signal handler returns, so at no moment does a low
    // limit meet the default action of SIGXFSZ.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previousSignal_);
    }

  private:
    rlimit before_{};
    void (*previousSignal_)(int) = nullptr;
};

}  // namespace

TEST_F(LayoutFileTest, SaveThatCannotWriteTheWholeFileKeepsTheOldOneAndSaysSo) {
    const std::string old = withLineEnds(kSavedLayout);
    dir.write("BrevixTable.cfg", old);
    window.checked[0] = false;  // a layout that differs from the saved one
    const char* error =
        "**ERR** [Save] failed to write output file [BrevixTable.cfg]; function aborted";
    // 0, 100 and one byte short of the old file's size make the write fail at its start, in its
    // middle and at its last byte.
    for (rlim_t room : {rlim_t{0}, rlim_t{100}, rlim_t{old.size() - 1}}) {
        messages = RecordingMessageSink{};
        {
            // The inner scope lifts the limit again before the checks read the directory.
            FileSizeLimit fullDisk(room);
            layout.saveTableConfig();
        }
        // The old file keeping its content with no backup beside it means a failed save must not
        // move the old file aside before the new content is written completely.
        EXPECT_EQ(dir.read("BrevixTable.cfg"), old) << room;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
            << room << ": no backup, nothing half-written left";
        EXPECT_EQ(messages.statusLine, error) << room;
        EXPECT_EQ(messages.messageBoxes, Texts{error}) << room;
    }

    // With the limit gone the save succeeds, and the old content moves to the backup named by the
    // clock's 1700000000.
    layout.saveTableConfig();  // room again
    EXPECT_NE(dir.read("BrevixTable.cfg").find("hideloggedout=0;"), std::string::npos);
    EXPECT_EQ(dir.read("BrevixTable-1700000000.cfg"), old);
}
#endif
