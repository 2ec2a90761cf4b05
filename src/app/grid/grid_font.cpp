// SPDX-License-Identifier: MIT
#include "app/grid/grid_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

#include "settings/font_points.h"

namespace {

constexpr float kFontPointsAsCreated = 9.75f;
constexpr int kRowPadding = 4;

// Debian's fonts-wine package ships a Tahoma that the desktop's font list does not include;
// it keeps the grid's columns as wide as their captions need.
bool registerPackagedTahoma(const QString& tahoma) {
    const int id =
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
    return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(tahoma);
}

// The grid is made with Tahoma; a machine without it gets a sans font it has, at the same
// point size.
QString sansFamily() {
    const QString tahoma = QStringLiteral("Tahoma");
    if (QFontDatabase::hasFamily(tahoma) || registerPackagedTahoma(tahoma)) return tahoma;
    QFont probe(QStringLiteral("Sans Serif"));
    probe.setStyleHint(QFont::SansSerif);
    return QFontInfo(probe).family();
}

}  // namespace

GridFont::GridFont() : family_(sansFamily()), points_(kFontPointsAsCreated) {}

QFont GridFont::applyTo(QTableView& view) const {
    QFont font(family_);
    font.setPointSizeF(std::min(points_, kLargestFontPoints));
    font.setWeight(QFont::Normal);
    view.setFont(font);
    // Rows keep a fixed height, which is what makes 400 rows cheap; it follows the font.
    view.verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + kRowPadding);
    return font;
}
