// SPDX-License-Identifier: MIT
#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QSize>
#include <QTimer>
#include <cstdint>

class QWidget;

// A top-level window's outer size, frame included, as the layout file reads and sets it.
//
// The frame that a window manager draws is known only some time after the window is shown,
// when the manager has framed it, and Qt sends no event for it. Until then the frame counts as
// none: an outer size set before is kept, and applied again as soon as the frame is known, so
// that the outer size comes out as set at start-up too.
class WindowOuterSize final : public QObject {
    Q_OBJECT

  public:
    explicit WindowOuterSize(QWidget& window);

    QSize outerSize() const;
    // Cut to the room of all screens; the window's top-left corner stays.
    void setOuterSize(int32_t width, int32_t height);

    // The window's show event: from here on the window manager's frame can be known.
    void windowShown();

  private:
    void watchForFrame();
    void applyPending();
    bool frameKnown() const;
    QSize frameSize() const;

    QWidget& window_;
    // An outer size set before the frame was known; invalid when none. The watch applies it
    // once the frame is known and holds it while the frame settles.
    QSize pending_;
    QTimer watch_;
    QDeadlineTimer waitEnd_;
    bool settling_ = false;
};
