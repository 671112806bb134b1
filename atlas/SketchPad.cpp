/*
 * Draws the sketch and edits it with the pointer, keeping whole copies of it for undo and redo. An
 * edit calls Remember before it touches the cells and Edited after, which repaints and emits
 * Changed. A drag calls Remember just at its press, so the moves that follow belong to the same
 * undo step. Undo and Redo share StepBack, with the two stacks swapped.
 */
#include "atlas/SketchPad.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "atlas/ViewPalette.h"
#include "picture/MapPicture.h"
#include "picture/SketchFile.h"

TSketchPad::TSketchPad(QWidget* parent) : QWidget(parent) {
  std::memset(sketch_.Cell, TSketch::DontCare, sizeof sketch_.Cell);
  setMinimumSize(MapWidth * 3, MapHeight * 3);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setCursor(Qt::CrossCursor);
}

QSize TSketchPad::sizeHint() const { return {MapWidth * 5, MapHeight * 5}; }

int TSketchPad::heightForWidth(int width) const {
  // Integer arithmetic on a 96 x 64 map: a width of 480 gives 320, while 200 would give 133 and is
  // raised to 192, the least height.
  return std::max(MapHeight * 3, width * MapHeight / MapWidth);
}

double TSketchPad::CellPixels() const {
  // The tighter side decides, so the whole map fits: 500 x 300 pixels give min(5.21, 4.69) = 4.69
  // a cell.
  return std::max(3.0, std::min(static_cast<double>(width()) / MapWidth,
                                static_cast<double>(height()) / MapHeight));
}

// The cell under a point of the pad, perhaps outside the map.
QPoint TSketchPad::CellAt(QPointF pixel) const {
  // Floor, not a plain cast: a cast would turn -0.5 into cell 0 and take a point just outside the
  // map for one inside.
  return {static_cast<int>(std::floor(pixel.x() / CellPixels())),
          static_cast<int>(std::floor(pixel.y() / CellPixels()))};
}

namespace {
constexpr size_t kMaxUndo = 200;  // 6 KB each
}  // namespace

void TSketchPad::Remember() {
  // Beyond kMaxUndo the oldest copy is dropped. A new edit also ends what could be redone, since
  // those sketches followed from another state.
  undo_.push_back(sketch_);
  if (undo_.size() > kMaxUndo) undo_.erase(undo_.begin());
  redo_.clear();
}

void TSketchPad::Edited() {
  update();
  emit Changed();
}

void TSketchPad::SetSketch(const TSketch& sketch) {
  Remember();
  sketch_ = sketch;
  Edited();
}

void TSketchPad::Clear() {
  Remember();
  std::memset(sketch_.Cell, TSketch::DontCare, sizeof sketch_.Cell);
  Edited();
}

// The sketch now goes onto `keep`, the last of `from` takes its place.
void TSketchPad::StepBack(std::vector<TSketch>& from,
                          std::vector<TSketch>& keep) {
  // With A, B in undo_ and C shown, Undo shows B, leaves A in undo_ and puts C onto redo_.
  // Remember is not used here, as it would clear redo_.
  if (from.empty()) return;
  keep.push_back(sketch_);
  sketch_ = from.back();
  from.pop_back();
  Edited();
}

void TSketchPad::Undo() { StepBack(undo_, redo_); }
void TSketchPad::Redo() { StepBack(redo_, undo_); }

void TSketchPad::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const double pixels = CellPixels();
  const TRgbRaster picture = SketchPicture(sketch_);
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y) {
      const TColor c = picture.Pixel(x, y);
      // Cells meet edge to edge whatever the pixels a cell.
      const QRectF cell(QPointF(x * pixels, y * pixels),
                        QPointF((x + 1) * pixels, (y + 1) * pixels));
      // Classes take the view's palette, other inks the colour they have in the sketch's picture.
      if (sketch_.Cell[x][y] == TSketch::DontCare) {  // a checkerboard
        painter.fillRect(cell,
                         (x + y) % 2 ? QColor(40, 40, 40) : QColor(25, 25, 25));
      } else if (sketch_.Cell[x][y] < TerrainClassCount) {
        painter.fillRect(cell, ViewColor(sketch_.Cell[x][y]));
      } else {
        painter.fillRect(cell, QColor(c.R, c.G, c.B));
      }
    }
}

void TSketchPad::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = CellAt(event->position());
  const int cx = at.x(), cy = at.y();
  if (cx < 0 || cy < 0 || cx >= MapWidth || cy >= MapHeight) return;
  Remember();
  if (fill_) {
    Fill(cx, cy);
  } else {
    Paint(cx, cy);
    last_ = {cx, cy};
  }
  Edited();
}

void TSketchPad::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton) || fill_ || last_.x() < 0) return;
  const QPoint at = CellAt(event->position());
  const int cx = std::clamp(at.x(), 0, MapWidth - 1);
  const int cy = std::clamp(at.y(), 0, MapHeight - 1);
  // Every cell on the way from the last position: a fast stroke is one
  // line, not dabs.
  const int dx = cx - last_.x(), dy = cy - last_.y();
  // The longer side sets the steps, so no cell is skipped; the half step added rounds to the
  // nearest cell. From (0, 0) to (4, 2), x runs 1, 2, 3, 4 and y 1, 1, 2, 2. Without movement
  // steps is 0 and the loop, with its division, does not run.
  const int steps = std::max(std::abs(dx), std::abs(dy));
  for (int i = 1; i <= steps; ++i)
    Paint(last_.x() + (dx * i + (dx >= 0 ? steps : -steps) / 2) / steps,
          last_.y() + (dy * i + (dy >= 0 ? steps : -steps) / 2) / steps);
  last_ = {cx, cy};
  Edited();
}

void TSketchPad::Paint(int cx, int cy) {
  // A pen of 5 reaches 2 cells each way; at the corner (0, 0) the bounds cut its square to 3 x 3.
  const int r = pen_ / 2;
  for (int x = std::max(0, cx - r); x <= std::min(MapWidth - 1, cx + r); ++x)
    for (int y = std::max(0, cy - r); y <= std::min(MapHeight - 1, cy + r); ++y)
      sketch_.Cell[x][y] = ink_;
}

// The 4-connected piece of cells like the one at (x, y) takes the ink.
void TSketchPad::Fill(int x, int y) {
  const uint8_t old = sketch_.Cell[x][y];
  // Without this the loop would not end: painted cells would still match `old` and be pushed again
  // and again.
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
        // Inked when pushed, not when popped, so that no cell enters the list twice.
        sketch_.Cell[nx][ny] = ink_;
        todo.push_back({nx, ny});
      }
  }
}
