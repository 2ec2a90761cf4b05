// SPDX-License-Identifier: MIT
// A build without the wallboard's web server (the Windows program, whose Qt has no
// WebSockets) answers -web where a supervisor started from the Start menu looks: the status
// line, the link state's tooltip and the debug log, never a box, and never only the standard
// error that such a program has nowhere to show.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>
#include <string>

#include "app/control_ids.h"
#include "app/dialog_template.h"
#include "app/window_fixture.h"

namespace {

constexpr char kNoWebServerLine[] =
    "Wallboard not started: this build of the program has no web server";

QString absentWallboardTip(const QWidget& window) {
    auto* indicator = window.findChild<QLabel*>(QStringLiteral("linkState"));
    QHelpEvent ask(QEvent::ToolTip, QPoint(1, 1), indicator->mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(indicator, &ask);
    return indicator->toolTip();
}

std::string absentWallboardDebugLogs(const TempWorkDir& workDir) {
    std::string logs;
    for (const auto& entry : std::filesystem::directory_iterator(workDir.path()))
        if (entry.path().extension() == ".debug")
            logs += workDir.read(entry.path().filename().string());
    return logs;
}

TEST_F(WindowTest, WebInABuildWithoutTheServerSaysSoWhereTheSupervisorLooks) {
    testing::internal::CaptureStderr();
    auto window = makeWindow({"-host127.0.0.1", "-debug", "-web18093"});
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_EQ(findControl<QLineEdit>(*window, kIdStatusLine)->text(),
              QLatin1String(kNoWebServerLine));
    EXPECT_TRUE(absentWallboardTip(*window).endsWith(QLatin1String(kNoWebServerLine)));
    EXPECT_NE(absentWallboardDebugLogs(workDir).find(kNoWebServerLine), std::string::npos);
    EXPECT_NE(printed.find(kNoWebServerLine), std::string::npos) << printed;
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(WindowTest, WithoutWebTheBuildWithoutTheServerSaysNothingOfIt) {
    testing::internal::CaptureStderr();
    auto window = makeWindow({"-host127.0.0.1", "-debug"});
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(findControl<QLineEdit>(*window, kIdStatusLine)
                     ->text()
                     .contains(QLatin1String("Wallboard")));
    EXPECT_FALSE(absentWallboardTip(*window).contains(QLatin1String("Wallboard")));
    EXPECT_EQ(absentWallboardDebugLogs(workDir).find("Wallboard"), std::string::npos);
    EXPECT_EQ(printed.find("Wallboard"), std::string::npos) << printed;
}

}  // namespace
