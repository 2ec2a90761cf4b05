// SPDX-License-Identifier: MIT
#include "app/program_icon.h"

#include <QColor>
#include <QIconEngine>
#include <QRectF>

namespace {

// Tile colours, row by row: ready green, busy red, idle grey, on-hold amber.
constexpr QRgb kTileColours[3][3] = {
    {0x3CB44B, 0xE6194B, 0x3CB44B},
    {0xA0A0A0, 0x3CB44B, 0xF5A623},
    {0xE6194B, 0x3CB44B, 0x3CB44B},
};

// Draws the icon afresh at whatever size is asked for, so every size comes out sharp.
class ProgramIconEngine final : public QIconEngine {
  public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // Painted in the device's own pixels, so a scaled screen gets no blur either.
        const qreal ratio =
            painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        // The pixmap is asked for in device pixels and then tagged with the ratio, so drawPixmap
        // maps it back onto the logical rect. For example, a 16×16 rect at ratio 1.5 gets a 24×24
        // pixmap, which is drawn as 16×16.
        QPixmap image = pixmap(rect.size() * ratio, mode, state);
        image.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, image);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        // The icon is square, so the shorter side decides its size: a 32×48 request yields 32×32.
        return programIconPixmap(qMin(size.width(), size.height()));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        // The sizes listed here are only those in kInstalledIconSizes, each made square.
        for (int side : kInstalledIconSizes) sizes.append(QSize(side, side));
        return sizes;
    }

    // The engine keeps no state, so a fresh engine serves as the copy.
    QIconEngine* clone() const override { return new ProgramIconEngine; }
    QString key() const override { return QStringLiteral("BrevixProgramIcon"); }
};

}  // namespace

// Example for side 48: the corner radius is 8, margin 6, pitch 12 and gap 2. Each tile is then
// 10×10, and the first tile starts at (7, 7).
void paintProgramIcon(QPainter& painter, double side) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1F3A68));
    painter.drawRoundedRect(QRectF(0, 0, side, side), side / 6.0, side / 6.0);

    const double margin = side / 8.0;
    const double pitch = (side - 2 * margin) / 3.0;
    const double gap = pitch / 6.0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            painter.setBrush(QColor(kTileColours[row][column]));
            painter.drawRect(QRectF(margin + column * pitch + gap / 2,
                                    margin + row * pitch + gap / 2, pitch - gap, pitch - gap));
        }
    }
}

QPixmap programIconPixmap(int size) {
    QPixmap pixmap(size, size);
    // A new QPixmap's contents are undefined; filling it first keeps the area outside the rounded
    // corners see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintProgramIcon(painter, size);
    return pixmap;
}

QIcon programIcon() {
    return QIcon(new ProgramIconEngine);
}
