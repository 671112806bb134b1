#pragma once

#include <concepts>
#include <cstdint>

#include "core/GenMap.h"

constexpr int CellPitch = 6;  // a 5 x 5 square and one black pixel
constexpr int CellSize = 5;
constexpr int PictureWidth = MapWidth * CellPitch;    // 576
constexpr int PictureHeight = MapHeight * CellPitch;  // 384

struct TColor {
  uint8_t R, G, B;
  friend bool operator==(TColor, TColor) = default;
};

constexpr TColor clBlack{0, 0, 0};
constexpr TColor TerrainColors[TerrainClassCount] = {
    {0, 0, 255},      // tcSea: blue
    {0, 255, 0},      // tcPlain: lime
    {128, 128, 0},    // tcForest: olive
    {255, 0, 0},      // tcMountain: red
    {255, 255, 255},  // tcIce: white
    {255, 255, 0},    // tcDesert: yellow
};

// The colours of the views that only show maps (the Atlas's and the page's
// wall, detail, comparison and sketch pad): the window's, or a palette whose
// six classes stay apart for people with any of the three common kinds of
// colour blindness (blue, bluish green, dark green, vermilion, white and
// yellow, after Okabe and Ito). The window, `render` and every saved map
// keep the window's colours.
enum class TPalette { Window, ColourBlind };
constexpr TColor ColourBlindColors[TerrainClassCount] = {
    {0, 92, 170},     // sea: blue
    {0, 170, 110},    // plain: bluish green
    {10, 80, 55},     // forest: dark green
    {213, 94, 0},     // mountain: vermilion
    {255, 255, 255},  // ice: white
    {240, 228, 66},   // desert: yellow
};
constexpr const TColor* PaletteColors(TPalette palette) {
  return palette == TPalette::ColourBlind ? ColourBlindColors : TerrainColors;
}

// Anything that can set a solid brush colour and fill a rectangle whose
// right and bottom edges are exclusive.
template <class C>
concept MapCanvas = requires(C canvas, TColor color, int v) {
  canvas.SetBrushColor(color);
  canvas.FillRect(v, v, v, v);
};

// Paints the whole picture of the map; nothing of an earlier one survives.
template <MapCanvas C>
void DrawMap(C& canvas, const TGenMap& map) {
  canvas.SetBrushColor(clBlack);
  canvas.FillRect(0, 0, PictureWidth, PictureHeight);
  for (int y = 0; y < MapHeight; ++y) {
    for (int x = 0; x < MapWidth; ++x) {
      canvas.SetBrushColor(TerrainColors[map.GetTerrain(x, y)]);
      canvas.FillRect(x * CellPitch, y * CellPitch, x * CellPitch + CellSize,
                      y * CellPitch + CellSize);
    }
  }
}
