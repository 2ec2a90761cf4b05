// SPDX-License-Identifier: MIT
#include "app/window_outer_size.h"

#include <QEvent>
#include <QMargins>
#include <QWidget>
#include <QWindow>

#include "app/grid/screen_area.h"

namespace {

// How often, and how long after showing, the window looks for the frame its window manager
// draws (a manager answers within a few milliseconds), and how long it then holds its size.
constexpr int kWatchMs = 10;
constexpr int kWaitMs = 3000;
constexpr int kSettleMs = 300;

}  // namespace

WindowOuterSize::WindowOuterSize(QWidget& window) : window_(window) {
    watch_.setInterval(kWatchMs);
    connect(&watch_, &QTimer::timeout, this, &WindowOuterSize::applyPending);
}

QSize WindowOuterSize::outerSize() const {
    return window_.size() + frameSize();
}

void WindowOuterSize::setOuterSize(int32_t width, int32_t height) {
    const QSize outer = fitToScreens(width, height);
    pending_ = frameKnown() ? QSize() : outer;
    window_.resize(outer - frameSize());
    if (window_.isVisible()) watchForFrame();
}

void WindowOuterSize::windowShown() {
    watchForFrame();
}

void WindowOuterSize::watchForFrame() {
    if (!pending_.isValid()) return;
    settling_ = false;
    waitEnd_.setRemainingTime(kWaitMs);
    watch_.start();
}

// Once the frame is known the size is held a little longer, in case the manager's own first
// placement of the window lands after ours. A window manager that draws no frame, or none at
// all, leaves the size as it is.
void WindowOuterSize::applyPending() {
    if (pending_.isValid() && frameKnown()) {
        if (!settling_) {
            settling_ = true;
            waitEnd_.setRemainingTime(kSettleMs);
        }
        const QSize client = pending_ - frameSize();
        if (window_.size() != client) window_.resize(client);
    }
    if (pending_.isValid() && !waitEnd_.hasExpired()) return;
    pending_ = QSize();
    watch_.stop();
}

// While the manager is still building its frame, the window system may measure it from a
// frame window that is smaller than the window itself: negative margins are not a frame yet.
bool WindowOuterSize::frameKnown() const {
    const QWindow* handle = window_.windowHandle();
    if (!window_.isVisible() || handle == nullptr) return false;
    const QMargins frame = handle->frameMargins();
    return !frame.isNull() && frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 &&
           frame.bottom() >= 0;
}

// Asked of the window system each time: the widget's own copy of the frame is brought up to
// date only by the next move or resize. A frame not known yet counts as none.
QSize WindowOuterSize::frameSize() const {
    if (!frameKnown()) return {0, 0};
    const QMargins frame = window_.windowHandle()->frameMargins();
    return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}
