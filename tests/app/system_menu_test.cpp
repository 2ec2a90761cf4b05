// SPDX-License-Identifier: MIT
// The About entry in the main window's real system menu, on the windows platform: a process
// of its own, as every other window test runs offscreen.
#include <windows.h>
// After windows.h, whose macros the Qt and test headers do not mind.
#include <gtest/gtest.h>

#include <QApplication>
#include <string>
#include <vector>

#include "window_fixture.h"

namespace {

using SystemMenu = WindowTest;

HWND handleOf(const QWidget& window) {
    return reinterpret_cast<HWND>(window.winId());
}

TEST_F(SystemMenu, EndsWithASeparatorAndTheAboutEntry) {
    auto window = makeWindow();
    HMENU menu = GetSystemMenu(handleOf(*window), FALSE);
    ASSERT_NE(menu, nullptr);
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    EXPECT_NE(GetMenuState(menu, count - 2, MF_BYPOSITION) & MF_SEPARATOR, 0u);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), 16u);
    char text[64] = {};
    GetMenuStringA(menu, count - 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&About Brevix...");
}

// The system keeps the lowest four bits of a system command for itself: 16 with any of them
// set is still the About entry; another id is not.
TEST_F(SystemMenu, ChoosingTheEntryOpensTheAboutBoxOnce) {
    auto window = makeWindow();
    window->show();
    SendMessageA(handleOf(*window), WM_SYSCOMMAND, 32, 0);
    EXPECT_TRUE(modals.texts().empty());
    SendMessageA(handleOf(*window), WM_SYSCOMMAND, 16 | 3, 0);
    EXPECT_EQ(modals.texts(), std::vector<std::string>{"About Brevix"});
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
