// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QAbstractButton;
class QEvent;
class QWidget;

// While a Start waits for its connection the window keeps painting but takes no input, so
// that nothing can act on a link that is half made. Exit alone gets through: a click on the
// Exit button, Escape, and the keys that reach the button (Tab, Shift+Tab, then Space or
// Enter on it). The close box needs nothing: closing is no input event. Other windows, such
// as the box that asks whether to exit, take their input as usual.
class ExitOnlyInput final : public QObject {
  public:
    // Filters every widget's input while the object lives.
    explicit ExitOnlyInput(QAbstractButton& exitButton);
    ~ExitOnlyInput() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool reachesExit(QWidget* watched, QEvent* event) const;

    QAbstractButton& exitButton_;
};
