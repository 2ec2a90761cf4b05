// SPDX-License-Identifier: MIT
#include "app/program_icon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QList>
#include <QSize>

namespace {

// The icon at a logical size on a screen of a given scale must be painted at the device size,
// never a smaller size scaled up: a blurred icon in the title bar or taskbar is the fault.
TEST(ProgramIcon, IsPaintedAtTheDeviceSizeOfAnyScale) {
    const QIcon icon = programIcon();
    for (double scale : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        for (int side : {16, 22, 32, 48, 64}) {
            SCOPED_TRACE(testing::Message() << side << " px at " << scale);
            const QPixmap pixmap = icon.pixmap(QSize(side, side), scale);
            const int deviceSide = qRound(side * scale);
            ASSERT_EQ(pixmap.size(), QSize(deviceSide, deviceSide));
            EXPECT_EQ(pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                      programIconPixmap(deviceSide)
                          .toImage()
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }
}

TEST(ProgramIcon, OffersTheWindowSystemEveryInstalledSize) {
    QList<QSize> expected;
    for (int side : {16, 32, 48, 64, 128, 256}) expected.append(QSize(side, side));
    EXPECT_EQ(programIcon().availableSizes(), expected);
}

}  // namespace
