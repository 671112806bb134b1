/*
 * Draws maps into rasters held in memory and hands their pixels on as bytes. The grid pictures
 * fill one rectangle a cell through the brush, while the cell and difference pictures set pixels
 * directly and leave the brush alone. A raster is black when made, so whatever no cell covers
 * stays black and forms the grid. PixelsOf flattens a finished raster row by row.
 */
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
    // For a rectangle wholly off one side, clipping leaves right below left; the max turns that
    // into an empty range, since std::fill needs an end that is not before its start.
    std::fill(row + left, row + std::max(left, right), brush_);
  }
}

TRgbRaster MapPicture(const TGenMap& map) {
  TRgbRaster raster(PictureWidth, PictureHeight);
  DrawMap(raster, map);
  return raster;
}

TRgbRaster MapPicture(const TGenMap& map, int scale, bool grid,
                      TPalette palette) {
  if (scale == 1 && grid && palette == TPalette::Window) return MapPicture(map);
  const TColor* colors = PaletteColors(palette);
  // Out of range is clamped, not refused: 0 draws at scale 1 and 40 at 16.
  scale = std::clamp(scale, 1, kMaxPictureScale);
  const int pitch = CellPitch * scale;
  // At scale 2 the pitch is 12 pixels: with the grid a square takes 10 and leaves 2 black, without
  // it all 12.
  const int size = (grid ? CellSize : CellPitch) * scale;
  TRgbRaster raster(PictureWidth * scale, PictureHeight * scale);
  for (int y = 0; y < MapHeight; ++y)
    for (int x = 0; x < MapWidth; ++x) {
      raster.SetBrushColor(colors[map.GetTerrain(x, y)]);
      raster.FillRect(x * pitch, y * pitch, x * pitch + size, y * pitch + size);
    }
  return raster;
}

TRgbRaster CellPicture(const TGenMap& map, TPalette palette) {
  const TColor* colors = PaletteColors(palette);
  TRgbRaster raster(MapWidth, MapHeight);
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y)
      raster.SetPixel(x, y, colors[map.GetTerrain(x, y)]);
  return raster;
}

TRgbRaster DifferencePicture(const TGenMap& first, const TGenMap& second,
                             TPalette palette) {
  const TColor* colors = PaletteColors(palette);
  // A third of the colour over a dark grey: still its class, but quiet.
  const auto dimmed = [](TColor c) {
    // The division drops the fraction: 0 gives 48, 128 gives 90 and 255 gives 133, so the byte
    // cannot overflow.
    const auto dim = [](uint8_t v) { return static_cast<uint8_t>(48 + v / 3); };
    return TColor{dim(c.R), dim(c.G), dim(c.B)};
  };
  TRgbRaster raster(PictureWidth, PictureHeight);
  for (int y = 0; y < MapHeight; ++y)
    for (int x = 0; x < MapWidth; ++x) {
      const int a = first.GetTerrain(x, y), b = second.GetTerrain(x, y);
      const int left = x * CellPitch, top = y * CellPitch;
      // In a cell that differs, the 5 pixels with dx + dy = 4 are black and each map gets 10.
      for (int dy = 0; dy < CellSize; ++dy)
        for (int dx = 0; dx < CellSize; ++dx)
          raster.SetPixel(left + dx, top + dy,
                          a == b                   ? dimmed(colors[a])
                          : dx + dy < CellSize - 1 ? colors[a]
                          : dx + dy > CellSize - 1 ? colors[b]
                                                   : clBlack);
    }
  return raster;
}

std::vector<uint8_t> PixelsOf(const TRgbRaster& raster, TPixelLayout layout) {
  const size_t channels = layout == TPixelLayout::Rgba ? 4 : 3;
  std::vector<uint8_t> bytes(static_cast<size_t>(raster.Width()) *
                             static_cast<size_t>(raster.Height()) * channels);
  uint8_t* out = bytes.data();
  for (int y = 0; y < raster.Height(); ++y) {
    const TColor* row = raster.Row(y);
    for (int x = 0; x < raster.Width(); ++x) {
      *out++ = row[x].R;
      *out++ = row[x].G;
      *out++ = row[x].B;
      if (channels == 4) *out++ = 255;
    }
  }
  return bytes;
}
