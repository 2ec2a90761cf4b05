// SPDX-License-Identifier: MIT
// main() of the window tests: one QApplication for all tests, never on a real display.
#include <gtest/gtest.h>

#include <QApplication>

#include "qt_thread_checker.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
