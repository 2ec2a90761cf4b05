// SPDX-License-Identifier: MIT
#include "app/grid_steps.h"

#include <cstdint>

#include "settings/font_points.h"

namespace {

enum class Direction { Grow, Shrink };
using Length = int32_t GridView::PixelSize::*;

// Width and height change by 50 at each step.
constexpr int32_t kSizeStep = 50;
// Shrinking needs at least 101, so a length stays at 51 or more: 120 becomes 70, while 100 stays
// 100.
constexpr int32_t kSmallestShrinkableLength = 101;

void stepSize(GridView& grid, Length length, Direction direction) {
    GridView::PixelSize size = grid.getWindowSize();
    if (direction == Direction::Grow) {
        // The member pointer picks width or height, so one function serves both.
        size.*length += kSizeStep;
    } else if (size.*length >= kSmallestShrinkableLength) {
        size.*length -= kSizeStep;
    } else {
        // Too small to shrink: the size is not set again.
        return;
    }
    grid.setWindowSize(size.width, size.height);
}

void stepFont(GridView& grid, Direction direction) {
    float points = grid.getFontSize();
    if (direction == Direction::Grow) {
        grid.setFontSize(points + kFontStepPoints);
    } else if (points >= kSmallestFontPoints + kFontStepPoints) {
        grid.setFontSize(points - kFontStepPoints);
    }
}

}  // namespace

void applyGridStep(GridView& grid, GridStep step) {
    // Each case returns its helper's void result, so exactly one step is applied.
    switch (step) {
        case GridStep::HeightPlus:
            return stepSize(grid, &GridView::PixelSize::height, Direction::Grow);
        case GridStep::HeightMinus:
            return stepSize(grid, &GridView::PixelSize::height, Direction::Shrink);
        case GridStep::WidthPlus:
            return stepSize(grid, &GridView::PixelSize::width, Direction::Grow);
        case GridStep::WidthMinus:
            return stepSize(grid, &GridView::PixelSize::width, Direction::Shrink);
        case GridStep::FontSizePlus:
            return stepFont(grid, Direction::Grow);
        case GridStep::FontSizeMinus:
            return stepFont(grid, Direction::Shrink);
    }
}
