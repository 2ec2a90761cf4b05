// SPDX-License-Identifier: MIT
#include "settings/regular_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "settings/non_regular_files.h"
#include "support/temp_work_dir.h"

namespace {

std::string readAll(std::FILE* file) {
    std::string text;
    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) text += buffer;
    return text;
}

TEST(RegularFile, AnythingButARegularFileCannotBeOpenedAndNothingBlocks) {
    for (const NonRegularFile& kind : nonRegularFiles()) {
        TempWorkDir dir;
        kind.make(dir.path() / "file.cfg");
        std::FILE* read = openRegularFileForReading("file.cfg");
        EXPECT_EQ(read, nullptr) << kind.what;
        for (const char* mode : {"w", "a"}) {
            std::FILE* written = openRegularFileForWriting("file.cfg", mode);
            EXPECT_EQ(written, nullptr) << kind.what << ", mode " << mode;
            if (written != nullptr) std::fclose(written);
        }
        if (read != nullptr) std::fclose(read);
    }
}

TEST(RegularFile, RegularFilesAndLinksToThemAreReadWrittenAndCreated) {
    TempWorkDir dir;
    dir.write("plain.cfg", "old text\n");
    std::filesystem::create_symlink("plain.cfg", dir.path() / "link.cfg");

    std::FILE* in = openRegularFileForReading("link.cfg");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(readAll(in), "old text\n");
    std::fclose(in);

    std::FILE* appended = openRegularFileForWriting("link.cfg", "a");
    ASSERT_NE(appended, nullptr);
    std::fputs("more\n", appended);
    std::fclose(appended);
    EXPECT_EQ(dir.read("plain.cfg"), "old text\nmore\n");

    std::FILE* emptied = openRegularFileForWriting("plain.cfg", "w");
    ASSERT_NE(emptied, nullptr);
    std::fputs("new\n", emptied);
    std::fclose(emptied);
    EXPECT_EQ(dir.read("plain.cfg"), "new\n");

    EXPECT_EQ(openRegularFileForReading("missing.cfg"), nullptr);
    std::FILE* created = openRegularFileForWriting("missing.cfg", "w");
    ASSERT_NE(created, nullptr);
    std::fclose(created);
    EXPECT_TRUE(dir.exists("missing.cfg"));
}

}  // namespace
