#include "picture/RgbRaster.h"

#include <algorithm>
#include <cstddef>

TRgbRaster::TRgbRaster(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, clBlack) {}

void TRgbRaster::FillRect(int left, int top, int right, int bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width_);
  bottom = std::min(bottom, height_);
  for (int y = top; y < bottom; ++y) {
    auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
    std::fill(row + left, row + std::max(left, right), brush_);
  }
}

TRgbRaster MapPicture(const TGenMap& map) {
  TRgbRaster raster(PictureWidth, PictureHeight);
  DrawMap(raster, map);
  return raster;
}
