#pragma once

#include <QImage>

#include "picture/MapPicture.h"
#include "picture/RgbRaster.h"

// DrawMap's canvas on a QImage of format RGB32.
class TImageCanvas {
 public:
  explicit TImageCanvas(QImage& image) : image_(image) {}

  void SetBrushColor(TColor c) { brush_ = qRgb(c.R, c.G, c.B); }
  void FillRect(int left, int top, int right, int bottom);

 private:
  QImage& image_;
  QRgb brush_ = qRgb(0, 0, 0);
};

// The pixels of an image as an RGB raster, for the BMP encoder, and back.
TRgbRaster RasterOf(const QImage& image);
QImage ImageOf(const TRgbRaster& raster);

// The classes' colours in a palette, as an indexed image's table.
QList<QRgb> ColorTable(TPalette palette = TPalette::Window);

// A map at one pixel a cell, in the classes' colours (an indexed image
// whose indices are the classes: another palette is another table).
QImage CellImageOf(const TGenMap& map);
