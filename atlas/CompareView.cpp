/*
 * Shows two worlds side by side, their differences laid over one another, and a table of their
 * measures. SetFirst and SetSecond store the seeds and call Redraw, which has MakePair generate
 * both maps in the background and puts the returned TPair into the widgets. Each request gets a
 * number, and an answer that is no longer the newest is dropped. The cell images are kept, so
 * moving the mouse over any of the three pictures names the terrain there without generating
 * anything.
 */
#include "atlas/CompareView.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <algorithm>
#include <array>
#include <memory>

#include "atlas/DetailView.h"
#include "atlas/FittedPicture.h"
#include "atlas/ViewPalette.h"
#include "core/GenMap.h"
#include "core/MapStats.h"
#include "core/Shape.h"
#include "core/Sketch.h"
#include "picture/RgbRaster.h"
#include "window/Files.h"
#include "window/ImageCanvas.h"

namespace {

constexpr int kSide = 3;  // the two worlds at 3 pixels a cell

// What the background work hands back, as plain values, so it touches no widget. MakePair fills it
// by position: a change in the order of these fields must be made there too.
struct TPair {
  QImage Cells[2];
  QImage Difference;
  int Distance = 0;
  std::array<int, MeasureCount> Measures[2] = {};
};

// The shape is worked out apart from the other statistics and has to be set before MeasuresOf
// reads them.
std::array<int, MeasureCount> MeasuresOfMap(const TGenMap& map, int32_t seed) {
  TMapStats stats = MapStatsOf(map, seed);
  stats.Shape = ShapeOfTerrain(map);
  return MeasuresOf(stats);
}

// Runs on a worker thread. The palette comes as an argument, so the overlay keeps the colours in
// force when it was asked for, even if the user switches meanwhile. The two maps live on the heap
// rather than on the worker's stack.
TPair MakePair(int32_t first, int32_t second, TPalette palette) {
  auto a = std::make_unique<TGenMap>(), b = std::make_unique<TGenMap>();
  a->GenerateAnew(first);
  b->GenerateAnew(second);
  return {{CellImageOf(*a), CellImageOf(*b)},
          ImageOf(DifferencePicture(*a, *b, palette)),
          SketchDistance(TSketch::OfMap(*a), *b),
          {MeasuresOfMap(*a, first), MeasuresOfMap(*b, second)}};
}

}  // namespace

TCompareView::TCompareView(QWidget* parent) : QWidget(parent) {
  setWindowTitle(tr("2 つの世界を比べる"));
  auto* grid = new QGridLayout;
  for (int i = 0; i < 2; ++i) {
    titles_[i] = new QLabel;
    maps_[i] = new TFittedPicture({MapWidth * kSide, MapHeight * kSide});
    maps_[i]->setObjectName(i == 0 ? "first" : "second");
    // Without tracking, a widget gets mouse moves only while a button is held. The filter on the
    // next line passes the moves to this view, which reads out the cell.
    maps_[i]->setMouseTracking(true);
    maps_[i]->installEventFilter(this);
    grid->addWidget(titles_[i], 0, i);
    grid->addWidget(maps_[i], 1, i);
  }
  overlay_ = new TFittedPicture({PictureWidth, PictureHeight});
  overlay_->setObjectName("difference");
  overlay_->setMouseTracking(true);
  overlay_->installEventFilter(this);
  overlay_->setToolTip(
      tr("違うセルは左上が 1 つ目の世界の種類、右下が 2 つ目の世界の種類"));
  summary_ = new QLabel(tr("比べる世界を 2 つ選んでください"));
  summary_->setObjectName("summary");
  summary_->setWordWrap(true);
  auto* hint = new QLabel(overlay_->toolTip());
  hint->setWordWrap(true);
  cell_ = new QLabel;
  cell_->setObjectName("cell");
  // Both worlds' measures side by side, the classes with their colours (the
  // maps' legend), and how far the second is from the first.
  measures_ = new QTableWidget(MeasureCount, 4);
  measures_->setObjectName("measures");
  measures_->setHorizontalHeaderLabels(
      {tr("種類"), tr("1 つ目"), tr("2 つ目"), tr("差")});
  measures_->verticalHeader()->hide();
  measures_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  measures_->setSelectionMode(QAbstractItemView::NoSelection);
  measures_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // With its scroll bar off and its size fitted to the contents, the table shows all its rows, and
  // scrolling is left to whatever holds the view.
  measures_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  measures_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  // Every cell gets its item here once. ShowMeasures and ShowSwatches use item() without a check,
  // so both depend on this loop having run.
  for (int m = 0; m < MeasureCount; ++m) {
    measures_->setItem(m, 0, new QTableWidgetItem(MeasureTitle(m)));
    for (int column = 1; column < 4; ++column) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      measures_->setItem(m, column, item);
    }
  }
  ShowSwatches();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(summary_);
  layout->addWidget(overlay_);
  layout->addWidget(hint);
  layout->addWidget(cell_);
  layout->addWidget(measures_);
  layout->addStretch();
}

// The terrain classes come first among the measures, so row c is class c, and the rows after them
// have no swatch. Redraw calls this again because the colours follow the palette.
void TCompareView::ShowSwatches() {
  for (int c = 0; c < TerrainClassCount; ++c)
    measures_->item(c, 0)->setIcon(Swatch(ViewColor(c)));
}

void TCompareView::ShowMeasures(
    const std::array<int, MeasureCount> (&measures)[2]) {
  const QLocale locale;
  for (int m = 0; m < MeasureCount; ++m) {
    const int a = measures[0][static_cast<size_t>(m)];
    const int b = measures[1][static_cast<size_t>(m)];
    measures_->item(m, 1)->setText(locale.toString(a));
    // With no second world, MakePair was given the first one twice; its numbers would only repeat,
    // so both columns stay blank.
    measures_->item(m, 2)->setText(second_ ? locale.toString(b) : QString());
    // The sign is that of the second less the first: 120 against 150 gives +30, 150 against 120
    // gives -30, and equal values give a plain 0.
    measures_->item(m, 3)->setText(
        second_ ? (b > a ? "+" : "") + locale.toString(b - a) : QString());
  }
}

// A new first world starts the comparison over: the second world, distance and overlay of the old
// pair are forgotten.
void TCompareView::SetFirst(int32_t seed) {
  first_ = seed;
  second_.reset();
  distance_.reset();
  difference_ = {};
  Redraw();
}

void TCompareView::SetSecond(int32_t seed) {
  // With no first world the chosen one takes that place, so a second never stands alone.
  if (!first_) return SetFirst(seed);
  second_ = seed;
  Redraw();
}

void TCompareView::Redraw() {
  ShowSwatches();
  for (int i = 0; i < 2; ++i) {
    const auto seed = i == 0 ? first_ : second_;
    titles_[i]->setText(seed ? tr("%1: ページ %2").arg(i + 1).arg(*seed)
                             : tr("%1: 壁で世界を選んでください").arg(i + 1));
  }
  if (!first_) return;
  // One world alone still goes through MakePair, as a pair with itself; the callback then leaves
  // out everything about the second.
  const int32_t a = *first_, b = second_.value_or(*first_);
  // If the user picks three worlds quickly, requests 4, 5 and 6 may finish in any order. Answers 4
  // and 5 find asked_ at 6 and return, so an old pair never covers the new one.
  const int asked = ++asked_;  // only the last asked is drawn
  WhenDone(this, QtConcurrent::run(MakePair, a, b, ViewPalette()),
           [this, asked](TPair pair) {
             if (asked != asked_) return;
             // second_ is still what it was when this was asked: both setters go through Redraw,
             // which would have raised asked_ once a first world is set.
             for (int i = 0; i < (second_ ? 2 : 1); ++i) {
               cells_[i] = pair.Cells[i];
               // cells_ keeps the class numbers and only the shown copy is coloured, since ReadOut
               // needs the numbers.
               maps_[i]->SetImage(InViewColors(cells_[i]));
             }
             ShowMeasures(pair.Measures);
             if (!second_) {
               // The second map and the overlay may still show an earlier pair.
               maps_[1]->Clear();
               overlay_->Clear();
               summary_->setText(
                   tr("壁で 2 つ目の世界を選ぶと、違いを重ねて表示します"));
               emit Shown();
               return;
             }
             difference_ = pair.Difference;
             distance_ = pair.Distance;
             overlay_->SetImage(difference_);
             summary_->setText(SummaryText());
             emit Shown();
           });
}

QString TCompareView::SummaryText() const {
  if (!distance_) return summary_->text();
  const int cells = MapWidth * MapHeight;
  return tr("違うセル: %1 / %2 (%3 %)。似ている世界を探すときの距離です")
      .arg(QLocale().toString(*distance_), QLocale().toString(cells),
           QLocale().toString(100.0 * *distance_ / cells, 'f', 1));
}

void TCompareView::ReadOut(const TFittedPicture* map, QPoint pixel) {
  // Nothing to name until the first pair has arrived.
  if (cells_[0].isNull()) return;
  // Each picture turns its own pixels into cells, so the maps and the overlay can share this
  // function despite their different sizes.
  const QPoint cell = map->CellAt(pixel);
  const int x = cell.x(), y = cell.y();
  // A pixel's index in the cell image is its terrain class, and the classes lead the measures, so
  // index 2 takes the title of measure 2.
  QString text = tr("x %1, y %2: %3")
                     .arg(x)
                     .arg(y)
                     .arg(MeasureTitle(cells_[0].pixelIndex(x, y)));
  // second_ is asked as well because cells_[1] keeps the image of an earlier second world after
  // SetFirst.
  if (second_ && !cells_[1].isNull())
    text += tr(" / %1").arg(MeasureTitle(cells_[1].pixelIndex(x, y)));
  cell_->setText(text);
}

bool TCompareView::eventFilter(QObject* watched, QEvent* event) {
  auto* map = dynamic_cast<TFittedPicture*>(watched);
  if (map && event->type() == QEvent::MouseMove)
    ReadOut(map, static_cast<QMouseEvent*>(event)->position().toPoint());
  else if (map && event->type() == QEvent::Leave)
    cell_->clear();
  // The base class returns false, so the pictures still get their own mouse events after the
  // readout.
  return QWidget::eventFilter(watched, event);
}
