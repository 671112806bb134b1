#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture/MapPicture.h"

// A plain top-down RGB picture in memory: the canvas of the command-line
// tool, the BMP encoder and the tests.
class TRgbRaster {
 public:
  TRgbRaster(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  TColor Pixel(int x, int y) const { return Row(y)[x]; }
  void SetPixel(int x, int y, TColor color) {
    pixels_[static_cast<std::size_t>(y) * width_ + x] = color;
  }
  const TColor* Row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }

  void SetBrushColor(TColor color) { brush_ = color; }
  // Fills left <= x < right, top <= y < bottom, clipped to the picture.
  void FillRect(int left, int top, int right, int bottom);

 private:
  int width_, height_;
  TColor brush_ = clBlack;
  std::vector<TColor> pixels_;  // row by row from the top
};

// The picture of a map, as DrawMap paints it.
TRgbRaster MapPicture(const TGenMap& map);

// The map drawn with every pixel scaled up `scale` times (1 to 16), with
// the black grid between the cells or, without it, each cell a solid
// square. Scale 1 with the grid is exactly MapPicture(map).
constexpr int kMaxPictureScale = 16;
TRgbRaster MapPicture(const TGenMap& map, int scale, bool grid,
                      TPalette palette = TPalette::Window);

// A pixel a cell, 96 x 64: the thumbnails of walls.
TRgbRaster CellPicture(const TGenMap& map, TPalette palette = TPalette::Window);

// Two maps laid over each other on the picture's grid: a cell of the same
// class in both is that class's colour dimmed; a cell that differs is split
// on its diagonal, its upper left in the first map's class and its lower
// right in the second's, at full strength.
TRgbRaster DifferencePicture(const TGenMap& first, const TGenMap& second,
                             TPalette palette = TPalette::Window);

// A raster's pixels as bytes, rows from the top: R, G, B each, and with
// Rgba an opaque alpha. What the page, the module and the windows hand on.
enum class TPixelLayout { Rgb, Rgba };
std::vector<uint8_t> PixelsOf(const TRgbRaster& raster, TPixelLayout layout);
