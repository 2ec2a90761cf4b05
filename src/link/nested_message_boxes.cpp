// SPDX-License-Identifier: MIT
#include "link/nested_message_boxes.h"

bool NestedMessageBoxes::show(MessageSink& messages, const char* text) {
    // open_ counts boxes on screen at once, nested ones included; past kLimit nothing is shown.
    if (open_ >= kLimit) return false;
    ++open_;
    messages.showMessage(text);
    // Lowered when the box closes, so only boxes still open count.
    --open_;
    return true;
}
