/*
 * Moves pictures between QImage and the program's own types: FillRect paints clipped rectangles,
 * RasterOf and ImageOf convert in both directions, and CellImageOf turns a map into an indexed
 * image coloured by ColorTable.
 */
#include "window/ImageCanvas.h"

#include <QList>
#include <algorithm>

void TImageCanvas::FillRect(int left, int top, int right, int bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, image_.width());
  bottom = std::min(bottom, image_.height());
  for (int y = top; y < bottom; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
    // A rectangle wholly right of the image has left beyond the clipped right (50 against 40,
    // say); the max makes that range empty instead of reversed.
    std::fill(row + left, row + std::max(left, right), brush_);
  }
}

TRgbRaster RasterOf(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  TRgbRaster raster(rgb.width(), rgb.height());
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      raster.SetPixel(x, y,
                      {static_cast<uint8_t>(qRed(row[x])),
                       static_cast<uint8_t>(qGreen(row[x])),
                       static_cast<uint8_t>(qBlue(row[x]))});
  }
  return raster;
}

QImage ImageOf(const TRgbRaster& raster) {
  const std::vector<uint8_t> pixels = PixelsOf(raster, TPixelLayout::Rgb);
  // The stride is passed because these rows are packed, while QImage would otherwise expect them
  // padded to 4 bytes: a width of 5 takes 15 bytes, not 16.
  return QImage(pixels.data(), raster.Width(), raster.Height(),
                raster.Width() * 3, QImage::Format_RGB888)
      .convertToFormat(QImage::Format_RGB32);  // a copy: pixels goes
}

QList<QRgb> ColorTable(TPalette palette) {
  QList<QRgb> colors;
  const TColor* c = PaletteColors(palette);
  for (int i = 0; i < TerrainClassCount; ++i)
    colors.append(qRgb(c[i].R, c[i].G, c[i].B));
  return colors;
}

QImage CellImageOf(const TGenMap& map) {
  QImage image(MapWidth, MapHeight, QImage::Format_Indexed8);
  image.setColorTable(ColorTable());
  for (int y = 0; y < MapHeight; ++y) {
    uchar* row = image.scanLine(y);
    // Terrain is indexed column first. Its value is stored unchanged as the colour index, so it
    // has to stay below TerrainClassCount.
    for (int x = 0; x < MapWidth; ++x) row[x] = map.Terrain[x][y];
  }
  return image;
}
