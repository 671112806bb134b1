#include "ui/MapIcon.h"

#include <memory>

#include "ui/ImageCanvas.h"

QImage MapIcon(int size) {
  // A seed whose left part holds land of every kind around an inland sea.
  constexpr int32_t kIconSeed = 0;
  auto map = std::make_unique<TGenMap>();
  map->Generate(kIconSeed);
  QImage picture(PictureWidth, PictureHeight, QImage::Format_RGB32);
  TImageCanvas canvas(picture);
  DrawMap(canvas, *map);
  return picture.copy(0, 0, PictureHeight, PictureHeight)
      .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
