// SPDX-License-Identifier: MIT
#include "settings/debug_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "settings/non_regular_files.h"
#include "support/fake_clock.h"
#include "support/line_ends.h"
#include "support/temp_work_dir.h"

namespace {

// Pairs a local date and time with the log name expected for that day; the times differ across
// cases while only year, month and day reach the name.
struct DateCase {
    LocalDateTime date;
    const char* name;
};

}  // namespace

TEST(DebugLog, FileNameCarriesTheTwoDigitYearMonthAndDay) {
    const DateCase cases[] = {
        {{2024, 3, 5, 14, 7, 9}, "BrevixLog-20240305.debug"},
        {{2009, 12, 31, 23, 59, 59}, "BrevixLog-20091231.debug"},
        {{2030, 1, 1, 0, 0, 0}, "BrevixLog-20300101.debug"},
    };
    for (const DateCase& c : cases) {
        // The expected names are 24 characters, so 32 bytes hold one with its terminating zero and
        // room to spare.
        char name[32];
        DebugLog::fileName(c.date, name);
        EXPECT_STREQ(name, c.name);
    }
}

TEST(DebugLog, WritesTimeStampBlankTextAndLineEnd) {
    TempWorkDir dir;
    FakeClock clock;
    const DebugLog log(clock);

    // FakeClock's default reading is 2024-03-05 14:07:09, as the expected name and stamp show; 1
    // reports that the line was written.
    EXPECT_EQ(log.writeDebugLog("text"), 1);

    EXPECT_EQ(dir.read("BrevixLog-20240305.debug"), withLineEnds("2024-03-05 14:07:09 text\n"));
}

TEST(DebugLog, AppendsAcrossCallsAndRunsAndStartsANewFileEachDay) {
    TempWorkDir dir;
    // A line from an earlier run already stands in the day's file, so the later check proves the
    // log appends instead of replacing the file.
    dir.write("BrevixLog-20240305.debug", "2024-03-05 08:00:00 earlier run\n");
    FakeClock clock;
    const DebugLog log(clock);

    log.writeDebugLog("first");
    clock.local = {2024, 3, 5, 14, 7, 10};
    log.writeDebugLog("1008|two\nlines");  // written unaltered
    // Crossing midnight changes the date in the file name, so this line must open a second file
    // while the first keeps its lines.
    clock.local = {2024, 3, 6, 0, 0, 1};
    log.writeDebugLog("next day");

    // The earlier run's line is compared as the test wrote it; only the lines the log writes
    // itself pass through withLineEnds.
    EXPECT_EQ(dir.read("BrevixLog-20240305.debug"),
              "2024-03-05 08:00:00 earlier run\n" +
                  withLineEnds("2024-03-05 14:07:09 first\n"
                               "2024-03-05 14:07:10 1008|two\nlines\n"));
    EXPECT_EQ(dir.read("BrevixLog-20240306.debug"), withLineEnds("2024-03-06 00:00:01 next day\n"));
}

// A working directory that no longer exists cannot be written, whoever runs the test.
TEST(DebugLog, DirectoryThatCannotBeWrittenGivesZeroSilently) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows does not remove a process's working directory";
#endif
    TempWorkDir dir;
    // The directory is removed while it is still the working directory, so the log has nowhere to
    // create its file.
    std::filesystem::remove(dir.path());
    FakeClock clock;

    EXPECT_EQ(DebugLog(clock).writeDebugLog("lost"), 0);
    EXPECT_FALSE(dir.exists("BrevixLog-20240305.debug"));
}

// A pipe with no reader under the log's name would hold the window at every line.
TEST(DebugLog, AnythingButARegularFileUnderItsNameGivesZeroAtOnce) {
    FakeClock clock;
    // Each kind gets a fresh working directory, so nothing made for an earlier kind stands under
    // the log's name.
    for (const NonRegularFile& kind : nonRegularFiles()) {
        TempWorkDir dir;
        kind.make(dir.path() / "BrevixLog-20240305.debug");
        EXPECT_EQ(DebugLog(clock).writeDebugLog("lost"), 0) << kind.what;
    }
}
