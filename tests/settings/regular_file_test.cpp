// SPDX-License-Identifier: MIT
#include "settings/regular_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "settings/non_regular_files.h"
#include "support/line_ends.h"
#include "support/temp_work_dir.h"

namespace {

// fgets reads up to 63 characters at a time, so a longer line arrives in several pieces that are
// joined in order.
std::string readAll(std::FILE* file) {
    std::string text;
    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) text += buffer;
    return text;
}

// Each kind gets its own directory. An open that blocked would stall the test here rather than
// fail it.
TEST(RegularFile, AnythingButARegularFileCannotBeOpenedAndNothingBlocks) {
    for (const NonRegularFile& kind : nonRegularFiles()) {
        TempWorkDir dir;
        kind.make(dir.path() / "file.cfg");
        std::FILE* read = openRegularFileForReading("file.cfg");
        EXPECT_EQ(read, nullptr) << kind.what;
        for (const char* mode : {"w", "a"}) {
            std::FILE* written = openRegularFileForWriting("file.cfg", mode);
            EXPECT_EQ(written, nullptr) << kind.what << ", mode " << mode;
            // A file that opened anyway is closed before the next mode and kind are tried.
            if (written != nullptr) std::fclose(written);
        }
        if (read != nullptr) std::fclose(read);
    }
}

TEST(RegularFile, RegularFilesAndLinksToThemAreReadWrittenAndCreated) {
    TempWorkDir dir;
    dir.write("plain.cfg", "old text\n");
    // Through a link to the file where the system lets anyone make one (not Windows).
    const char* name = "plain.cfg";
#if !defined(_WIN32)
    // The link's target is relative, so it resolves against the link's own directory.
    std::filesystem::create_symlink("plain.cfg", dir.path() / "link.cfg");
    name = "link.cfg";
#endif

    std::FILE* in = openRegularFileForReading(name);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(readAll(in), "old text\n");
    std::fclose(in);

    std::FILE* appended = openRegularFileForWriting(name, "a");
    ASSERT_NE(appended, nullptr);
    std::fputs("more\n", appended);
    std::fclose(appended);
    // The appended text is written in text mode and so is expected with the platform's line ends,
    // while the old text stays as it was written.
    EXPECT_EQ(dir.read("plain.cfg"), "old text\n" + withLineEnds("more\n"));

    // "w" on the plain name empties the file the link led to before writing.
    std::FILE* emptied = openRegularFileForWriting("plain.cfg", "w");
    ASSERT_NE(emptied, nullptr);
    std::fputs("new\n", emptied);
    std::fclose(emptied);
    EXPECT_EQ(dir.read("plain.cfg"), withLineEnds("new\n"));

    // A missing file cannot be read, yet "w" creates it.
    EXPECT_EQ(openRegularFileForReading("missing.cfg"), nullptr);
    std::FILE* created = openRegularFileForWriting("missing.cfg", "w");
    ASSERT_NE(created, nullptr);
    std::fclose(created);
    EXPECT_TRUE(dir.exists("missing.cfg"));
}

}  // namespace
