/*
 * Stretches an image over the whole widget, whose height follows its width through the layout, so
 * a point becomes a cell by plain proportion.
 */
#include "atlas/FittedPicture.h"

#include <QPainter>
#include <algorithm>

#include "core/GenMap.h"

TFittedPicture::TFittedPicture(QSize natural, QWidget* parent)
    : QWidget(parent), natural_(natural) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setMinimumWidth(natural.width() / 3);
  setMaximumWidth(natural.width());
}

void TFittedPicture::SetImage(const QImage& image) {
  image_ = image;
  update();
}

int TFittedPicture::heightForWidth(int width) const {
  return std::min(width, natural_.width()) * natural_.height() /
         natural_.width();
}

// At a width of 480, x = 479 gives 479 * 96 / 480 = 95. Points outside clamp to the edge cell, and
// max(1, ...) keeps an empty widget from dividing by zero.
QPoint TFittedPicture::CellAt(QPoint pixel) const {
  return {
      std::clamp(pixel.x() * MapWidth / std::max(1, width()), 0, MapWidth - 1),
      std::clamp(pixel.y() * MapHeight / std::max(1, height()), 0,
                 MapHeight - 1)};
}

void TFittedPicture::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(rect(), image_);
}
