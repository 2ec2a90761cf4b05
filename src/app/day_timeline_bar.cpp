// SPDX-License-Identifier: MIT
#include "app/day_timeline_bar.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace {

constexpr int kBarHeight = 36;
constexpr int kLeastWidth = 480;
const QColor kGapColour(Qt::white);

// The colour is packed with red in the low byte and blue in the third: 0x0000FF is red and
// 0xFF0000 is blue.
QColor colourOf(uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// Slot 0 belongs to any code outside the table; code c has slot c + 1 (as the grid has it).
int slotOf(int32_t modeCode) {
    // Code 0 maps to slot 1; code -1, or any code whose slot would reach kSlots, maps to slot 0.
    return modeCode >= 0 && modeCode + 1 < AgentColourTable::kSlots ? modeCode + 1 : 0;
}

}  // namespace

DayTimelineBar::DayTimelineBar(QWidget& parent, const AgentColourTable& colours, ModeName modeName)
    : QWidget(&parent), colours_(colours), modeName_(std::move(modeName)) {
    setMouseTracking(true);
    setMinimumHeight(kBarHeight);
    setObjectName(QStringLiteral("agentDayBar"));
    setAccessibleName(QStringLiteral("Timeline of the day"));
}

// toMs is kept above fromMs so that xOf and textAt never divide by zero: from 1000 to 1000 becomes
// 1000 to 1001.
void DayTimelineBar::setDay(int64_t fromMs, int64_t toMs, std::vector<DayPeriod> periods) {
    fromMs_ = fromMs;
    toMs_ = std::max(toMs, fromMs + 1);
    periods_ = std::move(periods);
    update();
}

QSize DayTimelineBar::sizeHint() const {
    return {kLeastWidth, kBarHeight};
}

// This maps linearly, with fromMs at pixel 0 and toMs at width(), truncating toward zero; periods
// outside the day fall off the edges and are clipped by the painter.
int DayTimelineBar::xOf(int64_t ms) const {
    const double share = static_cast<double>(ms - fromMs_) / static_cast<double>(toMs_ - fromMs_);
    return static_cast<int>(share * width());
}

// This inverts xOf, with max(width(), 1) guarding a zero-width bar. The first period that holds
// the instant wins, its start counting and its end not.
QString DayTimelineBar::textAt(int x) const {
    const int64_t at =
        fromMs_ + static_cast<int64_t>(static_cast<double>(x) / std::max(width(), 1) *
                                       static_cast<double>(toMs_ - fromMs_));
    const QString time = QDateTime::fromMSecsSinceEpoch(at).toString(QStringLiteral("HH:mm:ss"));
    for (const DayPeriod& period : periods_) {
        if (period.startMs <= at && at < period.endMs) {
            return time + QLatin1Char(' ') + modeName_(period.modeCode);
        }
    }
    return time + QStringLiteral(" not recorded");
}

void DayTimelineBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The rectangle is shrunk by one pixel so the outline drawn at the end stays inside the
    // widget.
    const QRect bar = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(bar, kGapColour);
    for (const DayPeriod& period : periods_) {
        const int left = xOf(period.startMs);
        // Each period gets at least one pixel, so very short ones stay visible.
        const int right = std::max(xOf(period.endMs), left + 1);
        painter.fillRect(QRect(left, 0, right - left, height()),
                         colourOf(colours_.slot[slotOf(period.modeCode)].back));
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(bar);
}

// Mouse tracking is on, so the tooltip follows the pointer without a button held.
void DayTimelineBar::mouseMoveEvent(QMouseEvent* event) {
    const QString text = textAt(event->position().toPoint().x());
    setToolTip(text);
    QToolTip::showText(event->globalPosition().toPoint(), text, this);
}
