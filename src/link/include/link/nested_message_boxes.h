// SPDX-License-Identifier: MIT
#pragma once

#include "settings/message_sink.h"

// Message boxes of one kind that are open one inside the other. A modal box keeps the
// window's event loop running, so the next hand-over is handled while it shows and may open
// the next box on top of it; a server that sends such replies faster than the user closes
// them would otherwise pile up boxes until the stack runs out.
class NestedMessageBoxes {
  public:
    // At least six: a server that closes the connection brings exactly six fatal reports.
    static constexpr int kLimit = 8;

    // Shows `text` in a message box and returns once it is closed, unless kLimit boxes of
    // this kind are open already: then false at once, and nothing is shown.
    bool show(MessageSink& messages, const char* text);

    int open() const { return open_; }

  private:
    int open_ = 0;
};
