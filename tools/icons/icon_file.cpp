// SPDX-License-Identifier: MIT
#include "icon_file.h"

#include <QBuffer>
#include <QDataStream>

namespace {

// The largest side an icon file can hold, also used as the modulus that writes 256 as 0.
constexpr int kLargestSide = 256;
// The header is three 16-bit fields. Each directory entry is four single bytes, two 16-bit and two
// 32-bit fields, which makes 16 bytes.
constexpr int kHeaderBytes = 6;
constexpr int kEntryBytes = 16;

// Gives an empty array when saving fails, which iconFileBytes treats as a failed image.
QByteArray pngBytes(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return png;
}

}  // namespace

// Every image is checked and encoded before any byte is written, so one bad image gives an empty
// result.
QByteArray iconFileBytes(const QList<QImage>& images) {
    QList<QByteArray> pngs;
    for (const QImage& image : images) {
        if (image.isNull() || image.width() != image.height() || image.width() > kLargestSide)
            return {};
        pngs.append(pngBytes(image));
        if (pngs.last().isEmpty()) return {};
    }

    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());  // reserved, type icon, count
    // Image data starts after the header and the whole directory; for eight images that is 6 + 16
    // × 8 = 134.
    quint32 offset = kHeaderBytes + kEntryBytes * images.size();
    for (qsizetype i = 0; i < images.size(); ++i) {
        // A side of 256 does not fit the byte and is written as 0.
        const auto side = quint8(images[i].width() % kLargestSide);
        out << side << side << quint8(0) << quint8(0);  // no palette, reserved
        out << quint16(1) << quint16(32);               // colour planes, bits per pixel
        // Each entry gives its PNG's size and then its offset. The offset then moves on by that
        // size, so the images lie back to back in directory order.
        out << quint32(pngs[i].size()) << offset;
        offset += pngs[i].size();
    }
    // The PNGs are written in the directory's order, which the offsets above assume.
    for (const QByteArray& png : pngs) out.writeRawData(png.constData(), int(png.size()));
    return file;
}
