// SPDX-License-Identifier: MIT
#include "app/grid_dimmer.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace {
// Half the contrast is gone, yet a state colour is still told from its neighbours.
const QColor kWash(255, 255, 255, 128);
const QColor kHatch(96, 96, 96, 96);
}  // namespace

GridDimmer::GridDimmer(QAbstractScrollArea& grid) : QWidget(&grid), grid_(grid) {
    setObjectName(QStringLiteral("gridDimmer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only the viewport's place and size are followed; its other events are not looked at.
    grid.viewport()->installEventFilter(this);
    coverRowsAndFooter();
    hide();
}

void GridDimmer::setDimmed(bool dimmed) {
    if (dimmed == isDimmed()) return;
    coverRowsAndFooter();
    setVisible(dimmed);
    if (dimmed) raise();
}

bool GridDimmer::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) coverRowsAndFooter();
    return false;
}

// The rows' viewport and, below it down to the scroll bar, the footer's room; the header
// stays clear, it is never stale.
void GridDimmer::coverRowsAndFooter() {
    QRect covered = grid_.viewport()->geometry();
    const QScrollBar* across = grid_.horizontalScrollBar();
    const int bottom =
        across->isVisible() ? across->geometry().top() - 1 : grid_.contentsRect().bottom();
    covered.setBottom(std::max(covered.bottom(), bottom));
    setGeometry(covered);
}

void GridDimmer::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), kWash);
    painter.fillRect(event->rect(), QBrush(kHatch, Qt::BDiagPattern));
}
