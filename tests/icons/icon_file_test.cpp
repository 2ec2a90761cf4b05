// SPDX-License-Identifier: MIT
#include "icon_file.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDataStream>
#include <QImage>
#include <QList>

namespace {

// Besides the fill colour, one corner pixel has alpha 40, so the round trip must keep alpha per
// pixel and not only the fill.
QImage square(int side, QRgb colour) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    image.setPixel(0, 0, qRgba(10, 20, 30, 40));  // a half-transparent corner must survive
    return image;
}

// The 16 bytes of one directory entry, in file order: four single bytes, two 16-bit fields, then
// two 32-bit fields.
struct Entry {
    quint8 width, height, colours, reserved;
    quint16 planes, bitsPerPixel;
    quint32 bytes, offset;
};

// Reads the file as Windows does: the header, the directory, each image where it points.
TEST(IconFile, WindowsFindsEachImageWhereTheDirectorySays) {
    // The sides are 16, 48 and 256, and the 48 image's fill is itself half transparent (alpha
    // 0x80).
    const QList<QImage> images = {square(16, 0xFF3CB44B), square(48, 0x80E6194B),
                                  square(256, 0xFF1F3A68)};
    const QByteArray file = iconFileBytes(images);
    QDataStream in(file);
    in.setByteOrder(QDataStream::LittleEndian);
    // reserved starts at 9, so reading back 0 proves the file wrote a zero there.
    quint16 reserved = 9, type = 0, count = 0;
    in >> reserved >> type >> count;
    EXPECT_EQ(reserved, 0);
    EXPECT_EQ(type, 1);
    ASSERT_EQ(count, images.size());

    // The images start after the 6-byte header and one 16-byte entry per image, so the first of
    // three starts at 6 + 48 = 54. Each next image starts where the previous one ends.
    quint32 expectedOffset = 6 + 16 * count;
    for (const QImage& image : images) {
        SCOPED_TRACE(image.width());
        Entry e{};
        in >> e.width >> e.height >> e.colours >> e.reserved >> e.planes >> e.bitsPerPixel >>
            e.bytes >> e.offset;
        // A single byte cannot hold 256, so a side of 256 is stored as 0.
        const quint8 side = image.width() == 256 ? 0 : quint8(image.width());
        EXPECT_EQ(e.width, side);
        EXPECT_EQ(e.height, side);
        EXPECT_EQ(e.colours, 0);
        EXPECT_EQ(e.reserved, 0);
        EXPECT_EQ(e.planes, 1);
        EXPECT_EQ(e.bitsPerPixel, 32);
        EXPECT_EQ(e.offset, expectedOffset);
        ASSERT_LE(qsizetype(e.offset + e.bytes), file.size());
        const QImage stored = QImage::fromData(file.mid(e.offset, e.bytes), "PNG");
        // The PNG payload at the entry's offset must decode to the input image, pixel for pixel.
        EXPECT_EQ(stored.convertToFormat(QImage::Format_ARGB32), image);
        expectedOffset += e.bytes;
    }
    // The last image ends exactly at the end of the file, so there are no bytes after it.
    EXPECT_EQ(qsizetype(expectedOffset), file.size());
}

TEST(IconFile, RefusesWhatAnIconFileCannotHold) {
    // A null image, a 32x16 image next to a good square, and a 512 square. Each list must produce
    // no bytes at all, even when its first image is fine.
    const QList<QList<QImage>> refused = {
        {QImage()},
        {square(16, 0xFF000000), QImage(32, 16, QImage::Format_ARGB32)},
        {square(512, 0xFF000000)},
    };
    for (const QList<QImage>& images : refused) {
        // The trace shows the last image's width: 0, 32 and 512.
        SCOPED_TRACE(images.last().width());
        EXPECT_TRUE(iconFileBytes(images).isEmpty());
    }
}

}  // namespace
