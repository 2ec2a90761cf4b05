// SPDX-License-Identifier: MIT
#pragma once

#include "settings/message_sink.h"

class CMsflexgrid1;
class QLineEdit;
class QWidget;

// The main window's status line and its message boxes, in the server's texts as the grid
// shows them.
class WindowMessages final : public MessageSink {
  public:
    WindowMessages(QWidget& window, QLineEdit& statusLine, const CMsflexgrid1& grid)
        : window_(window), statusLine_(statusLine), grid_(grid) {}

    void setStatusLine(const char* text) override;
    void showMessage(const char* text) override;
    bool askYesNo(const char* question) override;

  private:
    QWidget& window_;
    QLineEdit& statusLine_;
    const CMsflexgrid1& grid_;
};
