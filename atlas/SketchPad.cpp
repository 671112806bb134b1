#include "atlas/SketchPad.h"

#include <QMouseEvent>
#include <QPainter>
#include <cstring>
#include <vector>

#include "picture/MapPicture.h"
#include "picture/SketchFile.h"

TSketchPad::TSketchPad(QWidget* parent) : QWidget(parent) {
  Clear();
  setFixedSize(sizeHint());
  setCursor(Qt::CrossCursor);
}

QSize TSketchPad::sizeHint() const {
  return {MapWidth * kCellPixels, MapHeight * kCellPixels};
}

void TSketchPad::SetSketch(const TSketch& sketch) {
  sketch_ = sketch;
  update();
  emit Changed();
}

void TSketchPad::Clear() {
  std::memset(sketch_.Cell, TSketch::DontCare, sizeof sketch_.Cell);
  update();
  emit Changed();
}

void TSketchPad::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const TRgbRaster picture = SketchPicture(sketch_);
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y) {
      const TColor c = picture.Pixel(x, y);
      const QRect cell(x * kCellPixels, y * kCellPixels, kCellPixels,
                       kCellPixels);
      if (sketch_.Cell[x][y] == TSketch::DontCare) {  // a checkerboard
        painter.fillRect(cell,
                         (x + y) % 2 ? QColor(40, 40, 40) : QColor(25, 25, 25));
      } else {
        painter.fillRect(cell, QColor(c.R, c.G, c.B));
      }
    }
}

void TSketchPad::mousePressEvent(QMouseEvent* event) {
  Apply(event->position().toPoint());
}

void TSketchPad::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton && !fill_)
    Apply(event->position().toPoint());
}

void TSketchPad::Apply(QPoint pixel) {
  const int cx = pixel.x() / kCellPixels, cy = pixel.y() / kCellPixels;
  if (cx < 0 || cy < 0 || cx >= MapWidth || cy >= MapHeight) return;
  if (fill_) {
    Fill(cx, cy);
  } else {
    const int r = pen_ / 2;
    for (int x = std::max(0, cx - r); x <= std::min(MapWidth - 1, cx + r); ++x)
      for (int y = std::max(0, cy - r); y <= std::min(MapHeight - 1, cy + r);
           ++y)
        sketch_.Cell[x][y] = ink_;
  }
  update();
  emit Changed();
}

// The 4-connected piece of cells like the one at (x, y) takes the ink.
void TSketchPad::Fill(int x, int y) {
  const uint8_t old = sketch_.Cell[x][y];
  if (old == ink_) return;
  std::vector<std::pair<int, int>> todo{{x, y}};
  sketch_.Cell[x][y] = ink_;
  while (!todo.empty()) {
    const auto [px, py] = todo.back();
    todo.pop_back();
    const int next[4][2] = {
        {px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
    for (const auto& [nx, ny] : next)
      if (nx >= 0 && ny >= 0 && nx < MapWidth && ny < MapHeight &&
          sketch_.Cell[nx][ny] == old) {
        sketch_.Cell[nx][ny] = ink_;
        todo.push_back({nx, ny});
      }
  }
}
