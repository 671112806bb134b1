/*
 * Translates between sketches and pixels through the class colours and one grey. Reading takes a
 * single pixel for each cell and matches it exactly, so a shade off by one counts as "don't care".
 * Both directions share the same colours, which is what lets a written sketch be read back
 * unchanged.
 */
#include "picture/SketchPixels.h"

#include <cstddef>
#include <stdexcept>

#include "picture/MapPicture.h"

bool IsSketchSize(int64_t width, int64_t height) {
  return (width == MapWidth && height == MapHeight) ||
         (width == PictureWidth && height == PictureHeight);
}

TSketch SketchOfPixels(int width, int height, std::span<const uint8_t> rgba) {
  if (!IsSketchSize(width, height) ||
      rgba.size() != static_cast<size_t>(width) * height * 4)
    throw std::invalid_argument("SketchOfPixels: not a sketch's pixels");
  int pitch = 1, offset = 0;
  if (width == PictureWidth) {
    pitch = CellPitch;
    // 5 / 2 is 2, the middle of the square: cell (1, 0) is read at pixel (8, 2), clear of the grid
    // lines.
    offset = CellSize / 2;
  }
  TSketch sketch;
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y) {
      const uint8_t* px =
          &rgba[(static_cast<size_t>(y * pitch + offset) * width + x * pitch +
                 offset) *
                4];
      uint8_t cell = TSketch::DontCare;
      if (px[3] == 255) {
        if (px[0] == kAnyLandGrey && px[1] == kAnyLandGrey &&
            px[2] == kAnyLandGrey)
          cell = TSketch::AnyLand;
        for (int c = 0; c < TerrainClassCount; ++c)
          if (TerrainColors[c] == TColor{px[0], px[1], px[2]})
            cell = static_cast<uint8_t>(c);
      }
      sketch.Cell[x][y] = cell;
    }
  return sketch;
}

TRgbRaster SketchPicture(const TSketch& sketch) {
  TRgbRaster picture(MapWidth, MapHeight);
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y) {
      const uint8_t cell = sketch.Cell[x][y];
      // Black is no class colour, so it reads back as DontCare.
      picture.SetPixel(x, y,
                       cell == TSketch::AnyLand
                           ? TColor{kAnyLandGrey, kAnyLandGrey, kAnyLandGrey}
                       : cell < TerrainClassCount ? TerrainColors[cell]
                                                  : clBlack);
    }
  return picture;
}
