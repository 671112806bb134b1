/*
 * Colours each map cell by its height and paints it as a block. ReliefColor picks a base colour
 * from the cell's own height, then scales it by the height differences of its neighbours.
 * ReliefPicture calls it for each cell in turn.
 */
#include "picture/Relief.h"

#include <algorithm>

namespace {

struct TStop {
  int Height;
  TColor Color;
};
// The land's colours by height; between two stops, the mix of both.
constexpr TStop kLand[] = {{4, {86, 160, 76}},
                           {14, {160, 182, 96}},
                           {22, {206, 190, 120}},
                           {32, {150, 110, 70}},
                           {48, {232, 230, 226}}};
constexpr TColor kShallow{96, 150, 214}, kDeep{14, 36, 100};
constexpr int kDeepest = 40;  // the depth below the sea's edge at kDeep

// Needs 0 <= t <= of, with of above 0, to stay between a and b.
uint8_t Mix(uint8_t a, uint8_t b, int t, int of) {
  return static_cast<uint8_t>((a * (of - t) + b * t) / of);
}

TColor Between(TColor a, TColor b, int t, int of) {
  return {Mix(a.R, b.R, t, of), Mix(a.G, b.G, t, of), Mix(a.B, b.B, t, of)};
}

// Past the border the edge cell's own height stands in.
int HeightAt(const TGenMap& map, int x, int y) {
  return map
      .Height[std::clamp(x, 0, MapWidth - 1)][std::clamp(y, 0, MapHeight - 1)];
}

}  // namespace

TColor ReliefColor(const TGenMap& map, int x, int y) {
  const int h = map.Height[x][y];
  TColor base;
  if (h <= 3) {
    // From height -37 down the colour stays kDeep.
    base = Between(kShallow, kDeep, std::min(3 - h, kDeepest), kDeepest);
  } else {
    base = kLand[std::size(kLand) - 1].Color;
    // Stops must ascend. Height 18 is 4 of 8 from 14 to 22, an even mix; 48 and up keep the last
    // colour.
    for (size_t i = 0; i + 1 < std::size(kLand); ++i)
      if (h < kLand[i + 1].Height) {
        base = Between(kLand[i].Color, kLand[i + 1].Color, h - kLand[i].Height,
                       kLand[i + 1].Height - kLand[i].Height);
        break;
      }
  }
  // Lit from the north-west: brighter where the land falls away to the
  // south-east, in 256ths; the sea lies flat.
  const int slope =
      h <= 3 ? 0
             : (HeightAt(map, x - 1, y) - HeightAt(map, x + 1, y)) +
                   (HeightAt(map, x, y - 1) - HeightAt(map, x, y + 1));
  const int light = std::clamp(256 + slope * 12, 120, 400);
  const auto lit = [light](uint8_t c) {
    // Light reaches 400, so 200 would become 312 and wrap without the cap.
    return static_cast<uint8_t>(std::min(255, c * light / 256));
  };
  return {lit(base.R), lit(base.G), lit(base.B)};
}

TRgbRaster ReliefPicture(const TGenMap& map) {
  TRgbRaster raster(PictureWidth, PictureHeight);
  for (int y = 0; y < MapHeight; ++y)
    for (int x = 0; x < MapWidth; ++x) {
      raster.SetBrushColor(ReliefColor(map, x, y));
      // Fills the whole pitch, leaving no black grid.
      raster.FillRect(x * CellPitch, y * CellPitch, (x + 1) * CellPitch,
                      (y + 1) * CellPitch);
    }
  return raster;
}
