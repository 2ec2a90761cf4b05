// SPDX-License-Identifier: MIT
#include "app/exit_only_input.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "app/agent_msg_event.h"

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
            return true;
        default:
            return false;
    }
}

}  // namespace

ExitOnlyInput::ExitOnlyInput(QAbstractButton& exitButton) : exitButton_(exitButton) {
    QCoreApplication::instance()->installEventFilter(this);
}

ExitOnlyInput::~ExitOnlyInput() {
    QCoreApplication::instance()->removeEventFilter(this);
}

// Input is judged where it reaches a widget (the window system hands it to the window
// first); widgets of other windows, such as the box that asks whether to exit, take theirs.
bool ExitOnlyInput::eventFilter(QObject* watched, QEvent* event) {
    markTakenOver(event);  // a hand-over from the reader reaches this filter first
    if (!isUserInput(event->type())) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != exitButton_.window()) return false;
    return !reachesExit(widget, event);
}

bool ExitOnlyInput::reachesExit(QWidget* watched, QEvent* event) const {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease ||
        type == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
               watched == &exitButton_;
    }
    return watched == &exitButton_;
}
