// SPDX-License-Identifier: MIT
// The program's icon on a screen scaled by 2: painted at the screen's own pixels, not a
// 32-pixel picture scaled up. A process of its own, as the scale is set before Qt starts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "app/about_dlg.h"
#include "app/program_icon.h"

namespace {

TEST(ScaledScreen, TheAboutBoxShowsTheIconPaintedAtTheScreensPixels) {
    CAboutDlg about;
    ASSERT_DOUBLE_EQ(about.devicePixelRatioF(), 2.0);
    QLabel* picture = nullptr;
    for (QLabel* label : about.findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) picture = label;
    }
    ASSERT_NE(picture, nullptr);
    const QPixmap shown = picture->pixmap();
    EXPECT_EQ(shown.deviceIndependentSize(), QSizeF(32, 32)) << "the same size on the dialog";
    ASSERT_EQ(shown.size(), QSize(64, 64));
    EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              programIconPixmap(64).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
