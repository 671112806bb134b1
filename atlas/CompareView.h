#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

#include "core/Measures.h"

class QLabel;
class TFittedPicture;
class QTableWidget;

// Two worlds side by side and laid over each other: the cells that differ
// split between the first world's class and the second's, the rest dimmed;
// with the distance a search for like worlds measures (the cells whose
// class differs), the cell under the pointer read out on every map, and
// both worlds' measures side by side with the classes' colours.
class TCompareView : public QWidget {
  Q_OBJECT
 public:
  explicit TCompareView(QWidget* parent = nullptr);

  // The first world; the second is the next one chosen.
  void SetFirst(int32_t seed);
  void SetSecond(int32_t seed);
  std::optional<int32_t> First() const { return first_; }
  std::optional<int32_t> Second() const { return second_; }
  // Once both are drawn (for tests): the distance and the overlay.
  std::optional<int> Distance() const { return distance_; }
  QImage Difference() const { return difference_; }
  QString SummaryText() const;
  // Draws again in the view's palette.
  void Redraw();

 signals:
  void Shown();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ReadOut(const TFittedPicture* map, QPoint pixel);
  void ShowSwatches();
  void ShowMeasures(const std::array<int, MeasureCount> (&measures)[2]);

  std::optional<int32_t> first_, second_;
  std::optional<int> distance_;
  int asked_ = 0;    // drawings asked for so far: the last is shown
  QImage cells_[2];  // each world a pixel a cell, indexed by class
  QImage difference_;
  QLabel* titles_[2];
  TFittedPicture* maps_[2];
  TFittedPicture* overlay_;
  QLabel* summary_;
  QLabel* cell_;
  QTableWidget* measures_;
};
