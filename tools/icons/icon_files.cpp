// SPDX-License-Identifier: MIT
// Writes the program's icon files for the hicolor theme from the icon the program paints:
//   brevix-icon-files <output folder> <icon name>
// makes <folder>/scalable/apps/<name>.svg and <folder>/<N>x<N>/apps/<name>.png for each
// installed size N. Run at build time, so the files never drift from the window's icon.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

#include "app/program_icon.h"

namespace {

// The side of the SVG's own coordinates; the drawing scales to any size from there.
constexpr int kSvgSide = 256;

bool writeSvg(const QString& folder, const QString& name) {
    if (!QDir().mkpath(folder + QStringLiteral("/scalable/apps"))) return false;
    QSvgGenerator svg;
    svg.setFileName(folder + QStringLiteral("/scalable/apps/") + name + QStringLiteral(".svg"));
    svg.setSize(QSize(kSvgSide, kSvgSide));
    svg.setViewBox(QRect(0, 0, kSvgSide, kSvgSide));
    svg.setTitle(QStringLiteral("Brevix"));
    svg.setDescription(QStringLiteral("The Brevix agent board's icon"));
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    paintProgramIcon(painter, kSvgSide);
    return painter.end();
}

bool writePng(const QString& folder, const QString& name, int side) {
    const QString sizeFolder = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(side);
    if (!QDir().mkpath(sizeFolder)) return false;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paintProgramIcon(painter, side);
    }
    return image.save(sizeFolder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <output folder> <icon name>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    bool written = writeSvg(folder, name);
    for (int side : kInstalledIconSizes) written = writePng(folder, name, side) && written;
    if (!written) std::fprintf(stderr, "%s: could not write the icons in %s\n", argv[0], argv[1]);
    return written ? 0 : 1;
}
