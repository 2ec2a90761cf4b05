// SPDX-License-Identifier: MIT
#pragma once

class TilesView;

// What screen readers are told of the tiles: a list (named by the view) whose items are the
// tiles, each read as one text, selectable, with the current one focused. The list stands
// beside the grid for readers, as the grid's find box does.
void exposeTilesToReaders(TilesView& view);

// Tells readers that the focus moved to the tile in `row`.
void announceCurrentTile(TilesView& view, int row);
