// SPDX-License-Identifier: MIT
// Restore: each line form applied in file order, what it skips, and the round trip.
#include <gtest/gtest.h>

#include <string>

#include "settings/layout_file_fixture.h"
#include "settings/non_regular_files.h"

// The fixture's working directory starts without a layout file, so restore has nothing to open and
// must leave both the grid and the window untouched.
TEST_F(LayoutFileTest, RestoreWithoutAFileReportsAndChangesNothing) {
    layout.restoreTableConfig();

    // The exact text is compared on the status line and in the message box, so any change to its
    // wording breaks these checks.
    const char* error =
        "**ERR** [Restore] failed to open output file [BrevixTable.cfg]; function aborted";
    EXPECT_EQ(messages.statusLine, error);
    EXPECT_EQ(messages.messageBoxes, Texts{error});
    EXPECT_TRUE(grid.calls.empty());
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(LayoutFileTest, RestoreOfAnythingButARegularFileReportsThatItCannotOpenIt) {
    const char* error =
        "**ERR** [Restore] failed to open output file [BrevixTable.cfg]; function aborted";
    for (const NonRegularFile& kind : nonRegularFiles()) {
        // Each kind stands in its own new working directory, and messages is reset so each pass
        // sees exactly the one error.
        TempWorkDir place;
        messages = RecordingMessageSink{};
        kind.make(place.path() / "BrevixTable.cfg");
        layout.restoreTableConfig();
        EXPECT_EQ(messages.statusLine, error) << kind.what;
        EXPECT_EQ(messages.messageBoxes, Texts{error}) << kind.what;
    }
    EXPECT_TRUE(grid.calls.empty());
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(LayoutFileTest, RestoreAppliesEachFormInFileOrder) {
    // windowsize appears twice and both reach the window, the later last; a \r\n line end is
    // accepted, text after the filter's closing ';' is dropped, and any nonzero check value, 2 or
    // -1 alike, turns its box on.
    restore(
        "tablesize=700,450;\n"
        "windowsize=820,610;\r\n"
        "fontsize=12.5;\n"
        "column=1,2000,-3,Name;\n"
        "hideloggedout=2;\n"
        "showheldtime=0;\n"
        "disableredrawsavemode=-1;\n"
        "queuesfilter=8001, 8002;ignored\n"
        "windowsize=830,620;\n");

    // One column line turns into three grid calls: its width, its alignment, and its caption
    // written into row 0 of that column.
    EXPECT_EQ(grid.calls,
              (Texts{"setWindowSize(700,450)", "setFontSize(12.500000)", "setColumnWidth(1,2000)",
                     "setColumnAlignment(1,-3)", "setCellText(0,1,Name)"}));
    EXPECT_EQ(window.calls, (Texts{"setMainWindowSize(820,610)", "click(HideLoggedOut,1)",
                                   "click(ShowHeldTime,0)", "click(DisableRedrawSaveMode,1)",
                                   "setQueueFilter(8001, 8002)", "setMainWindowSize(830,620)"}));
    EXPECT_TRUE(messages.statusHistory.empty());
    // holds counts each time a hold began, so exactly one means restore held layout work once
    // around all lines and released it at the end.
    EXPECT_EQ(window.holds, 1) << "the window's layout work held over the whole file";
    EXPECT_FALSE(window.held);
}

TEST_F(LayoutFileTest, RestoreSkipsWhatItCannotUseAndHandsOnTheRest) {
    struct Case {
        std::string line;
        Texts gridCalls;
        Texts windowCalls;
    };
    // 40 characters pass the caption limit of 31 and 300 pass the filter limit of 255, so both
    // cases show the cut.
    const std::string longCaption(40, 'c');
    const std::string longFilter(300, 'q');
    // Every case is a single line after a comment, and an empty expectation means the line is
    // skipped whole: sizes must be above zero and fit 32 bits, so 4294967396 (2^32 + 100) may not
    // wrap to 100; keys match case and allow no blanks; columns outside 0 to 6 or with an empty
    // caption are dropped; alignment 65537 arrives as 1; font sizes are clamped to 4 to 400 while
    // nan, inf, a value beyond float range, zero and negatives are dropped.
    const Case cases[] = {
        {"windowsize=800,600;", {}, {"setMainWindowSize(800,600)"}},
        {"tablesize=2147483647,99999;", {"setWindowSize(2147483647,99999)"}, {}},
        {"tablesize=0,300;", {}, {}},
        {"tablesize=-5,300;", {}, {}},
        {"windowsize=300,0;", {}, {}},
        {"tablesize=4294967396,300;", {}, {}},
        {"tablesize=700 ,450;", {}, {}},
        {" tablesize=700,450;", {}, {}},
        {"TableSize=700,450;", {}, {}},
        {"column=99,500,0,X;", {}, {}},
        {"column=-1,500,0,X;", {}, {}},
        {"column=7,500,0,X;", {}, {}},
        {"column=2,500,0,;", {}, {}},
        {"column=2,500,65537,A;B;",
         {"setColumnWidth(2,500)", "setColumnAlignment(2,1)", "setCellText(0,2,A)"},
         {}},
        {"column=0,1,0," + longCaption,
         {"setColumnWidth(0,1)", "setColumnAlignment(0,0)",
          "setCellText(0,0," + longCaption.substr(0, 31) + ")"},
         {}},
        {"fontsize=1e1;", {"setFontSize(10.000000)"}, {}},
        {"fontsize=1e-30;", {"setFontSize(4.000000)"}, {}},
        {"fontsize=3.5;", {"setFontSize(4.000000)"}, {}},
        {"fontsize=4;", {"setFontSize(4.000000)"}, {}},
        {"fontsize=400.5;", {"setFontSize(400.000000)"}, {}},
        {"fontsize=3e38;", {"setFontSize(400.000000)"}, {}},
        {"fontsize=nan;", {}, {}},
        {"fontsize=inf;", {}, {}},
        {"fontsize=1e99;", {}, {}},
        {"fontsize=0;", {}, {}},
        {"fontsize=-3;", {}, {}},
        {"showheldtime=7;", {}, {"click(ShowHeldTime,1)"}},
        {"hideloggedout=4294967296;", {}, {}},
        {"queuesfilter=;", {}, {}},
        {"queuesfilter=" + longFilter, {}, {"setQueueFilter(" + longFilter.substr(0, 255) + ")"}},
    };
    // clearCalls empties both recorders before each case, so an expectation covers only the line
    // of that case.
    for (const Case& c : cases) {
        clearCalls();
        restore("# hand-written\n" + c.line + "\n");
        EXPECT_EQ(grid.calls, c.gridCalls) << c.line;
        EXPECT_EQ(window.calls, c.windowCalls) << c.line;
    }
    EXPECT_TRUE(messages.statusHistory.empty());
}

TEST_F(LayoutFileTest, SavedLayoutComesBackWholeAndTwiceTheSame) {
    // Size, font, one alignment and one caption differ from the fixture's defaults, so the round
    // trip proves each value was written and read back.
    grid.windowSize = {640, 480};
    grid.fontSize = 11.25f;
    grid.setColumnAlignment(4, -2);
    grid.setCellText(0, 6, "Queue;s");  // comes back cut at the ';'
    layout.saveTableConfig();

    RecordingGrid target;
    FakeLayoutWindow targetWindow;
    targetWindow.size = {100, 100};
    targetWindow.queueFilter = "something else";
    LayoutExtensionLines targetLines(targetWindow);
    // The target grid and window start with other values than the saved ones, while messages,
    // settings, log and clock are shared with the fixture.
    LayoutFile targetLayout(target, targetWindow, messages, settings, log, clock, &targetLines);
    targetLayout.restoreTableConfig();
    const std::vector<int32_t> widthsAfterOne = target.widths;
    // A second restore of the same file must leave the column widths exactly as the first one did.
    targetLayout.restoreTableConfig();

    EXPECT_EQ(target.windowSize.width, 640);
    EXPECT_EQ(target.windowSize.height, 480);
    EXPECT_FLOAT_EQ(target.fontSize, 11.25f);
    EXPECT_EQ(target.widths, grid.widths);
    EXPECT_EQ(target.widths, widthsAfterOne);
    EXPECT_EQ(target.alignments, grid.alignments);
    for (int32_t column = 0; column < 6; ++column) {
        EXPECT_EQ(target.text(0, column), grid.text(0, column));
    }
    // The saved caption holds a ';', which ends the caption field when the file is read, so only
    // the text before it returns.
    EXPECT_EQ(target.text(0, 6), "Queue");
    // 600 by 540, the three checks and the filter are the fixture window's values at save time,
    // replacing the target's own.
    EXPECT_EQ(targetWindow.size.width, 600);
    EXPECT_EQ(targetWindow.size.height, 540);
    EXPECT_TRUE(targetWindow.checked[0]);
    EXPECT_FALSE(targetWindow.checked[1]);
    EXPECT_TRUE(targetWindow.checked[2]);
    EXPECT_EQ(targetWindow.queueFilter, "7001,7002");
    EXPECT_TRUE(messages.statusHistory.empty());
}

TEST_F(LayoutFileTest, EmptyQueueFilterIsNotClearedOnRestore) {
    // An empty filter writes no filter line, so the restore below leaves the filter set
    // afterwards, 7003 here, in place.
    window.queueFilter.clear();
    layout.saveTableConfig();
    window.queueFilter = "7003";
    clearCalls();

    layout.restoreTableConfig();

    EXPECT_EQ(window.queueFilter, "7003");
    EXPECT_EQ(window.calls, (Texts{"setMainWindowSize(600,540)", "click(HideLoggedOut,1)",
                                   "click(ShowHeldTime,0)", "click(DisableRedrawSaveMode,1)"}));
}

TEST_F(LayoutFileTest, ButtonsAskFirstAndActOnlyOnYes) {
    // With every question answered no, each button asks once and then neither writes the file nor
    // shows a message box.
    messages.answer = false;
    layout.confirmAndSave();
    layout.confirmAndRestore();
    EXPECT_EQ(messages.questions, (Texts{"Are you sure to save current display attributes?",
                                         "Are you sure to restore previous display attributes?"}));
    EXPECT_FALSE(dir.exists("BrevixTable.cfg"));
    EXPECT_TRUE(messages.messageBoxes.empty());

    messages.answer = true;
    layout.confirmAndSave();
    EXPECT_EQ(dir.read("BrevixTable.cfg"), withLineEnds(kSavedLayout));
    window.checked[0] = false;
    layout.confirmAndRestore();
    EXPECT_TRUE(window.checked[0]);
    // Four questions: two from the refused pass, then one each from the accepted save and restore.
    EXPECT_EQ(messages.questions.size(), 4u);
}
