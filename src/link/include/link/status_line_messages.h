// SPDX-License-Identifier: MIT
#pragma once

#include "settings/message_sink.h"

// The window's messages with every box's text sent to the status line instead: a link that
// starts again by itself shows its failures without stopping anyone with a box.
class StatusLineMessages final : public MessageSink {
  public:
    explicit StatusLineMessages(MessageSink& window) : window_(window) {}

    void setStatusLine(const char* text) override { window_.setStatusLine(text); }
    void showMessage(const char* text) override { window_.setStatusLine(text); }
    bool askYesNo(const char* question) override { return window_.askYesNo(question); }

  private:
    MessageSink& window_;
};
