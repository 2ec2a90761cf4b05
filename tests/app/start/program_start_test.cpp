// SPDX-License-Identifier: MIT
// The program's start: the application object and the real program as a child process. Qt's
// own switches on the command line are the program's arguments like any other.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/brevix_app.h"
#include "app/brevix_dlg.h"
#include "app/control_ids.h"
#include "app/dialog_template.h"
#include "app/qt_thread_checker.h"
#include "support/child_process.h"
#include "support/temp_work_dir.h"

namespace {

// A line of the options file that only the debug log reports.
constexpr const char* kOptionsLoggedWithDebug = "AUX99=Nap;\n";

bool debugLogWritten(const TempWorkDir& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        if (entry.path().filename().string().starts_with("BrevixLog-")) return true;
    }
    return false;
}

struct SeenAtStart {
    bool windowFound = false;
    BoardSettings settings;
    QString queueFilter;
    Qt::LayoutDirection direction = Qt::RightToLeft;
    QStringList toolkitArguments;
    QString styleSheet = QStringLiteral("unread");
};

TEST(ProgramStart, EveryArgumentAfterTheNameIsTheProgramsAndQtTakesNone) {
    TempWorkDir dir;
    dir.write("BrevixTable.cfg", "queuesfilter=Q9;\n");
    dir.write("Brevix.ini", kOptionsLoggedWithDebug);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<std::string> words = {
        "brevix",           "-style",         "-colors",       "-stylesheet", "-debug",
        "-reverse",         "-platform",      "bogus",         "-session",    "-restore",
        "-qwindowgeometry", "-host127.0.0.9", "-qwindowtitle", "-timer7"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    CBrevixApp application(static_cast<int>(words.size()), argv.data());
    SeenAtStart seen;
    QTimer::singleShot(0, [&seen] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<CBrevixDlg*>(widget);
            if (window == nullptr) continue;
            seen.windowFound = true;
            seen.settings = window->core().parts().settings;
            seen.queueFilter = findControl<QLineEdit>(*window, kIdQueueFilterBox)->text();
            seen.direction = window->layoutDirection();
            seen.toolkitArguments = QApplication::arguments();
            seen.styleSheet = qApp->styleSheet();
            window->done(0);
        }
    });
    EXPECT_EQ(application.InitInstance(), 0);

    ASSERT_TRUE(seen.windowFound);
    EXPECT_EQ(seen.settings.colors, 1);
    EXPECT_EQ(seen.settings.debug, 1);
    EXPECT_STREQ(seen.settings.host.c_str(), "127.0.0.9");
    EXPECT_EQ(seen.settings.refreshSeconds, 7);
    EXPECT_EQ(seen.queueFilter, "Q9") << "-restore ran";
    EXPECT_TRUE(debugLogWritten(dir));
    EXPECT_EQ(seen.direction, Qt::LeftToRight) << "-reverse is not Qt's";
    EXPECT_EQ(seen.toolkitArguments, QStringList{"brevix"});
    EXPECT_TRUE(seen.styleSheet.isEmpty());
}

// An upper bound only, for a machine busy with other builds and tests.
constexpr int kProcessWaitMs = 10000;

TEST(ProgramStart, QtsSwitchesNeitherEndTheRealProgramNorTakeItsArguments) {
    const std::vector<std::vector<std::string>> cases = {
        {"-platform", "bogus", "-debug"}, {"-style", "-debug"},         {"-stylesheet", "-debug"},
        {"-session", "-debug"},           {"-platformtheme", "-debug"},
    };
    qputenv("QT_QPA_PLATFORM", "offscreen");  // the program's too
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(arguments.front());
        TempWorkDir dir;  // the program's working directory too
        dir.write("Brevix.ini", kOptionsLoggedWithDebug);
        ChildProcess program;
        ASSERT_TRUE(program.start(BREVIX_PATH, arguments));
        // The checks below tell which of the two did not come.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                return debugLogWritten(dir) ||
                       program.waitForExit(std::chrono::milliseconds(0)).has_value();
            },
            kProcessWaitMs));
        EXPECT_TRUE(debugLogWritten(dir)) << "-debug took effect";
        EXPECT_TRUE(program.running()) << "the window is still up";
        program.kill();
        EXPECT_EQ(program.waitForExit(std::chrono::milliseconds(0)), 128 + SIGKILL)
            << "it ended on its own before the kill";
    }
}

// A desktop matches the window to its menu entry by the desktop file name (Wayland's app id)
// and by the class of WM_CLASS on X11, which Qt takes from the application name; the
// installed entries say StartupWMClass=Brevix.
TEST(ProgramStart, NamesItselfAfterItsDesktopEntry) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    char name[] = "brevix";
    char* argv[] = {name, nullptr};
    CBrevixApp application(1, argv);
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.example.brevix");
    EXPECT_EQ(QApplication::applicationName(), "Brevix");
    EXPECT_EQ(QApplication::applicationVersion(), "1.0.0.1");
}

}  // namespace
