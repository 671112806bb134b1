#pragma once

#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "core/Sketch.h"

// A 96 x 64 drawing pad of cells, as wide as its place (3 pixels a cell at
// least, whole device pixels or not): the pen paints a square
// of cells with the ink (a class, "any land" or "don't care") along the
// whole path of the pointer, or fills the piece of like cells it touches.
// Every stroke, fill, clearing and loaded sketch can be undone and redone.
class TSketchPad : public QWidget {
  Q_OBJECT
 public:
  explicit TSketchPad(QWidget* parent = nullptr);
  // Pixels a cell, as large as the pad's size allows (3 at least).
  double CellPixels() const;

  const TSketch& Sketch() const { return sketch_; }
  void SetSketch(const TSketch& sketch);
  void Clear();  // every cell "don't care"
  void Undo();
  void Redo();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  void SetInk(uint8_t ink) { ink_ = ink; }      // a class, AnyLand or DontCare
  void SetPenSize(int cells) { pen_ = cells; }  // 1, 3, 5 ...
  void SetFill(bool fill) { fill_ = fill; }
  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 signals:
  void Changed();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;

 private:
  void Remember();  // the sketch before an edit, for Undo
  QPoint CellAt(QPointF pixel) const;
  void Paint(int cx, int cy);
  void Fill(int x, int y);
  void Edited();
  void StepBack(std::vector<TSketch>& from, std::vector<TSketch>& keep);

  TSketch sketch_;
  std::vector<TSketch> undo_, redo_;
  QPoint last_{-1, -1};  // the cell of the stroke's last pointer position
  uint8_t ink_ = 0;
  int pen_ = 3;
  bool fill_ = false;
};
