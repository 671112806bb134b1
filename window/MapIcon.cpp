/*
 * Draws both icons from generated maps with fixed seeds, so they need no picture file: MapIcon
 * crops a full drawing, WallIcon tiles four cell images, and both scale the result smoothly.
 */
#include "window/MapIcon.h"

#include <QPainter>
#include <memory>

#include "window/ImageCanvas.h"

QImage MapIcon(int size) {
  // A seed whose left part holds land of every kind around an inland sea.
  constexpr int32_t kIconSeed = 0;
  auto map = std::make_unique<TGenMap>();
  map->GenerateAnew(kIconSeed);
  QImage picture(PictureWidth, PictureHeight, QImage::Format_RGB32);
  TImageCanvas canvas(picture);
  DrawMap(canvas, *map);
  // Cropped to a square first, so that scaling to size by size does not distort it.
  return picture.copy(0, 0, PictureHeight, PictureHeight)
      .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage WallIcon(int size) {
  constexpr int kGap = 4;
  QImage wall(2 * MapHeight + kGap, 2 * MapHeight + kGap,
              QImage::Format_ARGB32);
  wall.fill(Qt::transparent);
  auto map = std::make_unique<TGenMap>();
  QPainter painter(&wall);
  for (int i = 0; i < 4; ++i) {
    // Seeds 1 to 4 fill the wall row by row: i = 2 puts seed 3 at the lower left.
    map->GenerateAnew(i + 1);
    // The western square of each map.
    painter.drawImage((i % 2) * (MapHeight + kGap),
                      (i / 2) * (MapHeight + kGap), CellImageOf(*map), 0, 0,
                      MapHeight, MapHeight);
  }
  // Ends painting before the image it draws on is read for scaling.
  painter.end();
  return wall.scaled(size, size, Qt::IgnoreAspectRatio,
                     Qt::SmoothTransformation);
}
