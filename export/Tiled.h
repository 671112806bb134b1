#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/GenMap.h"
#include "picture/MapPicture.h"

// The map for Tiled and the game engines that import its maps: a tile
// layer "terrain" of 96 x 64 tiles of 6 x 6 pixels, one a cell (tile ids 1
// ... 6, the classes), whose layer properties "height" and "aridity" hold
// the fields (64 lines of 96 comma-separated values), and the map property
// "seed". The tileset is a picture of the six tiles side by side, as the
// map's picture draws a cell (the grid line at its right and bottom, or
// none), written beside the map under TilesetName's name: Tiled draws the
// map as `render` draws it.
struct TTiledOptions {
  bool Grid = true;
  TPalette Palette = TPalette::Window;
};
std::string TilesetName(const TTiledOptions& options);
std::vector<uint8_t> TilesetPng(const TTiledOptions& options);
std::string TiledXml(const TGenMap& map, int32_t seed,
                     const TTiledOptions& options);  // .tmx
std::string TiledJson(const TGenMap& map, int32_t seed,
                      const TTiledOptions& options);  // .tmj
