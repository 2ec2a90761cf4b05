// SPDX-License-Identifier: MIT
#include "app/dialog_units.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>

namespace {

// Rounds value * numerator / denominator to the nearest integer, halves away from zero.
int scaleRounded(int value, int numerator, int denominator) {
    // The product is taken in 64 bits so that value * numerator cannot overflow an int. For
    // example, scaleRounded(-5, 7, 4) gives -35 with a half of 2, so -(37 / 4) = -9.
    long long product = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : -((-product + half) / denominator));
}

}  // namespace

QFont dialogFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    // The point size is fixed at 8 whatever the system font's own size is.
    font.setPointSize(8);
    return font;
}

DialogUnits::DialogUnits(const QFont& font) {
    QFontMetrics metrics(font);
    int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // If the 52 letters measure 182 pixels, the average width is 7 and the base is (7 + 1) / 2 =
    // 4.
    baseX_ = (letters / 26 + 1) / 2;
    baseY_ = metrics.height();
}

int DialogUnits::toPixelsX(int units) const {
    // One horizontal unit is a quarter of baseX.
    return scaleRounded(units, baseX_, 4);
}

int DialogUnits::toPixelsY(int units) const {
    // One vertical unit is an eighth of baseY.
    return scaleRounded(units, baseY_, 8);
}

QRect DialogUnits::toPixels(const QRect& units) const {
    return {toPixelsX(units.x()), toPixelsY(units.y()), toPixelsX(units.width()),
            toPixelsY(units.height())};
}
