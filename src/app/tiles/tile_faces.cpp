// SPDX-License-Identifier: MIT
#include "app/tiles/tile_faces.h"

bool TileFaces::unchanged(int row, const Tile& tile) {
    if (row < 0) return false;
    // A row not seen before gets a cell whose known flag is false, so it counts as changed and its
    // face is remembered.
    if (faces_.size() <= static_cast<std::size_t>(row)) faces_.resize(row + 1);
    Face& face = faces_[static_cast<std::size_t>(row)];
    const bool same = face.known && face.name == tile.name && face.mode == tile.mode &&
                      face.fore == tile.fore && face.back == tile.back &&
                      face.inAlarm == tile.inAlarm;
    if (same) return true;
    face = {tile.name, tile.mode, tile.fore, tile.back, tile.inAlarm, true};
    return false;
}
