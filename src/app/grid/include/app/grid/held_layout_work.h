// SPDX-License-Identifier: MIT
#pragma once

#include <utility>

// The grid's layout work that a layout file holds while it applies its lines. Measuring the
// header's texts for a new font or a new footer, or the screen's resolution for the columns'
// widths, takes up to milliseconds; a layout file of a million such lines would take an hour.
// While held, each kind of work is only noted, and the release says which are due, to be
// done once each.
class HeldLayoutWork {
  public:
    enum Work : unsigned {
        kFont = 1u << 0,     // a font change
        kPlacing = 1u << 1,  // the placing of the grid's parts: header, rows, footer
        kWidths = 1u << 2,   // the sharing of the width among the columns
    };

    void hold() { held_ = true; }
    bool isHeld() const { return held_; }
    // True while held: `work` is noted for the release instead of being done now.
    bool postpones(Work work) {
        if (held_) due_ |= work;
        return held_;
    }
    // Ends the hold; returns the work noted meanwhile.
    unsigned release() {
        held_ = false;
        return std::exchange(due_, 0u);
    }

  private:
    bool held_ = false;
    unsigned due_ = 0;
};
