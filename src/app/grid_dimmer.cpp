// SPDX-License-Identifier: MIT
#include "app/grid_dimmer.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {
// Half the contrast is gone, yet a state colour is still told from its neighbours.
const QColor kWash(255, 255, 255, 128);
const QColor kHatch(96, 96, 96, 96);
}  // namespace

GridDimmer::GridDimmer(QAbstractScrollArea& grid) : QWidget(grid.viewport()) {
    setObjectName(QStringLiteral("gridDimmer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only the viewport's size is followed; its other events are not looked at.
    grid.viewport()->installEventFilter(this);
    setGeometry(grid.viewport()->rect());
    hide();
}

void GridDimmer::setDimmed(bool dimmed) {
    if (dimmed == isDimmed()) return;
    setVisible(dimmed);
    if (dimmed) raise();
}

bool GridDimmer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) setGeometry(static_cast<QWidget*>(watched)->rect());
    return false;
}

void GridDimmer::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), kWash);
    painter.fillRect(event->rect(), QBrush(kHatch, Qt::BDiagPattern));
}
