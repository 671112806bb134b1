#pragma once

#include <QImage>
#include <QWidget>

// A picture of a map drawn as large as its place allows, up to its natural
// size, its proportions kept and its pixels sharp: a view narrower than
// the picture shrinks it rather than scroll sideways. The widget is always
// as large as what it draws, so that a point on it is a cell.
class TFittedPicture : public QWidget {
 public:
  explicit TFittedPicture(QSize natural, QWidget* parent = nullptr);

  void SetImage(const QImage& image);
  void Clear() { SetImage({}); }
  const QImage& Image() const { return image_; }
  // The cell of the map (96 x 64) under a point of the widget.
  QPoint CellAt(QPoint pixel) const;

  QSize sizeHint() const override { return natural_; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QSize natural_;
  QImage image_;
};
