// SPDX-License-Identifier: MIT
#pragma once

// The grid's font sizes, in points. The About box's FontSize buttons step by 2, and FontSize-
// acts only from 6 points on, so no size below 4 can be reached with them; the grid draws
// no font larger than 400 points. A layout file is held to that range, so a hand-edited size
// can neither shrink the columns to nothing nor grow them without end.
inline constexpr float kFontStepPoints = 2.0f;
inline constexpr float kSmallestFontPoints = 4.0f;
inline constexpr float kLargestFontPoints = 400.0f;
