// SPDX-License-Identifier: MIT
#include "app/grid/redraw_suspension.h"

#include <QAbstractEventDispatcher>
#include <QWidget>

#include "app/grid/grid_model.h"

RedrawSuspension::RedrawSuspension(QWidget& view, GridModel& model)
    : QObject(&view), view_(view), model_(model) {
    // Whatever the event loop would paint while painting is suspended (an expose, a scroll)
    // could show a half-written row: the first wake-up of the loop holds all painting.
    if (auto* dispatcher = QAbstractEventDispatcher::instance(view.thread()))
        connect(dispatcher, &QAbstractEventDispatcher::awake, this,
                &RedrawSuspension::holdPainting);
}

void RedrawSuspension::suspend() {
    suspended_ = true;
    model_.suspendChangeSignals();
}

void RedrawSuspension::resume() {
    if (!suspended_) return;
    suspended_ = false;
    model_.resumeChangeSignals();
    if (paintingHeld_) {
        paintingHeld_ = false;
        view_.setUpdatesEnabled(true);
    }
}

void RedrawSuspension::holdPainting() {
    if (!suspended_ || paintingHeld_) return;
    paintingHeld_ = true;
    view_.setUpdatesEnabled(false);
}
