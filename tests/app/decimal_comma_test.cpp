// SPDX-License-Identifier: MIT
// The program on a desktop whose language writes numbers with a decimal comma. The desktop's
// locale is set up before the application object exists, as a user's session would have it.
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>
#include <unistd.h>

#include <QtGlobal>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/brevix_app.h"
#include "app/brevix_dlg.h"
#include "support/fake_clock.h"
#include "support/temp_work_dir.h"

#if defined(__SANITIZE_ADDRESS__)
// With the numbers in "C" and the rest of the locale German, glibc keeps the mixed locale's
// name in a block it never frees: the C library's own bookkeeping, once per process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:__argz_add_sep\n";
}
#endif

namespace {

constexpr const char* kGerman = "de_DE.UTF-8";

bool localeAvailable(const char* name) {
    locale_t probe = newlocale(LC_ALL_MASK, name, nullptr);
    if (probe == nullptr) return false;
    freelocale(probe);
    return true;
}

// A machine without the German locale gets one compiled into a scratch folder for this run;
// returns that folder, or an empty path.
std::filesystem::path makeGermanLocaleAvailable() {
    if (localeAvailable(kGerman)) return {};
    std::string folder = (std::filesystem::temp_directory_path() / "brevix-locale-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return {};
    const std::string compile =
        "localedef -i de_DE -f UTF-8 '" + folder + "/" + kGerman + "' >/dev/null 2>&1";
    if (std::system(compile.c_str()) == 0) setenv("LOCPATH", folder.c_str(), 1);
    return folder;
}

char radixOf(const char* localeName) {
    locale_t numbers = newlocale(LC_NUMERIC_MASK, localeName, nullptr);
    if (numbers == nullptr) return '\0';
    const char radix = nl_langinfo_l(RADIXCHAR, numbers)[0];
    freelocale(numbers);
    return radix;
}

std::string printed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

TEST(DecimalCommaDesktop, TheDesktopsLanguageIsInForceButNumbersKeepTheirPoint) {
    ASSERT_EQ(radixOf(kGerman), ',') << "the German locale could not be set up";
    EXPECT_EQ(std::string(std::setlocale(LC_CTYPE, nullptr)).rfind("de_DE", 0), 0u)
        << "the toolkit took the desktop's locale";
    EXPECT_EQ(printed(9.75), "9.750000");
    float read = 0;
    ASSERT_EQ(std::sscanf("11.500000;", "%f;", &read), 1);
    EXPECT_EQ(read, 11.5f);
}

TEST(DecimalCommaDesktop, TheLayoutFileIsReadAndWrittenWithADecimalPoint) {
    TempWorkDir workDir;
    workDir.write("BrevixTable.cfg", "fontsize=11.500000;\n");
    FakeClock clock;
    const char* arguments[] = {"brevix", "-restore"};
    auto window = std::make_unique<CBrevixDlg>(2, arguments, clock);
    EXPECT_EQ(window->grid().getFontSize(), 11.5f);

    window->core().layout().saveTableConfig();
    const std::string saved = workDir.read("BrevixTable.cfg");
    EXPECT_NE(saved.find("\nfontsize=11.500000;\n"), std::string::npos) << saved;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const std::filesystem::path compiledLocale = makeGermanLocaleAvailable();
    setenv("LC_ALL", kGerman, 1);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        CBrevixApp application(argc, argv);
        result = RUN_ALL_TESTS();
    }
    std::error_code ignored;
    if (!compiledLocale.empty()) std::filesystem::remove_all(compiledLocale, ignored);
    return result;
}
