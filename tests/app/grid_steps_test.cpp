// SPDX-License-Identifier: MIT
#include "app/grid_steps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/recording_grid.h"

namespace {

// before and after are the grid's pixel sizes around a single step.
struct SizeCase {
    GridStep step;
    GridView::PixelSize before;
    GridView::PixelSize after;
};

// Each step moves one side by 50 pixels. Growing works from any size, even 0. Shrinking happens
// only from more than 100 pixels: 101 becomes 51, while 100 and 20 stay as they are.
TEST(GridSteps, SizesMoveBy50AndShrinkOnlyFromMoreThan100Pixels) {
    const SizeCase cases[] = {
        {GridStep::HeightPlus, {300, 200}, {300, 250}},
        {GridStep::HeightPlus, {300, 0}, {300, 50}},
        {GridStep::HeightMinus, {300, 101}, {300, 51}},
        {GridStep::HeightMinus, {300, 100}, {300, 100}},
        {GridStep::HeightMinus, {300, 20}, {300, 20}},
        {GridStep::WidthPlus, {300, 200}, {350, 200}},
        {GridStep::WidthMinus, {101, 200}, {51, 200}},
        {GridStep::WidthMinus, {100, 200}, {100, 200}},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(c.step) << " from "
                                        << c.before.width << "x" << c.before.height);
        RecordingGrid grid;
        grid.windowSize = c.before;
        applyGridStep(grid, c.step);
        EXPECT_EQ(grid.windowSize.width, c.after.width);
        EXPECT_EQ(grid.windowSize.height, c.after.height);
        bool changed = c.before.width != c.after.width || c.before.height != c.after.height;
        // A step that changes the size makes exactly one recorded call. A step at its limit makes
        // none.
        EXPECT_EQ(grid.calls.size(), changed ? 1u : 0u) << "a step at its limit does nothing";
    }
}

// Shrinking takes 2 points off only while the size is at least 6. So 9.75 becomes 7.75, then 5.75,
// and 5.75 then stays. A size of exactly 6 still drops to 4.
TEST(GridSteps, FontShrinksBy2OnlyFrom6PointsOrMoreAndGrowsWithoutLimit) {
    RecordingGrid grid;
    grid.fontSize = 9.75f;
    const float shrinking[] = {7.75f, 5.75f, 5.75f};
    for (float expected : shrinking) {
        applyGridStep(grid, GridStep::FontSizeMinus);
        EXPECT_FLOAT_EQ(grid.fontSize, expected);
    }
    // Three shrink steps but only two calls, since the last step changed nothing.
    EXPECT_EQ(grid.calls.size(), 2u);

    grid.fontSize = 6.0f;
    applyGridStep(grid, GridStep::FontSizeMinus);
    EXPECT_FLOAT_EQ(grid.fontSize, 4.0f);

    grid.fontSize = 9.75f;
    applyGridStep(grid, GridStep::FontSizePlus);
    EXPECT_FLOAT_EQ(grid.fontSize, 11.75f);
    grid.fontSize = 400.0f;
    applyGridStep(grid, GridStep::FontSizePlus);
    // Growing has no upper limit: 400 points still grows to 402.
    EXPECT_FLOAT_EQ(grid.fontSize, 402.0f);
}

}  // namespace
