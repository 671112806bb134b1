#include "atlas/WorldWall.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "core/GenMap.h"

namespace {
constexpr int kGap = 8;
// At least this many columns, so that the rows of all 2^32 worlds fit the
// scroll bar's range.
constexpr int kMinColumns = 3;
}  // namespace

TWorldWall::TWorldWall(TThumbnailCache* cache, QWidget* parent)
    : QAbstractScrollArea(parent), cache_(cache) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  connect(cache_, &TThumbnailCache::Ready, viewport(),
          qOverload<>(&QWidget::update));
  UpdateBars();
}

QSize TWorldWall::CellSize() const {
  return {MapWidth * zoom_ + kGap,
          MapHeight * zoom_ + fontMetrics().height() + kGap};
}

int TWorldWall::Columns() const {
  return std::max(kMinColumns, viewport()->width() / CellSize().width());
}

int TWorldWall::VisibleRows() const {
  return viewport()->height() / CellSize().height() + 1;
}

void TWorldWall::ScrollToRow(int64_t row) {
  QScrollBar* bar = verticalScrollBar();
  const int clamped = static_cast<int>(
      std::clamp<int64_t>(row, bar->minimum(), bar->maximum()));
  bar->setValue(clamped);
  top_ = int64_t{clamped} * Columns();  // also when the value stays
  viewport()->update();
}

void TWorldWall::UpdateBars() {
  const int64_t rows = (list_.Count() + Columns() - 1) / Columns();
  const int full = std::max(1, viewport()->height() / CellSize().height());
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, static_cast<int>(std::max<int64_t>(0, rows - full)));
  bar->setPageStep(full);
  bar->setSingleStep(1);
}

void TWorldWall::SetList(TWorldList list, bool keepPlace) {
  const int row = verticalScrollBar()->value();
  list_ = std::move(list);
  if (!keepPlace || (selected_ && *selected_ >= list_.Count()))
    selected_.reset();
  UpdateBars();
  ScrollToRow(keepPlace ? row : 0);
}

void TWorldWall::ShowPosition(int64_t position) {
  if (position < 0 || position >= list_.Count()) return;
  const int64_t row = position / Columns();
  const QScrollBar* bar = verticalScrollBar();
  if (row < bar->value() || row >= bar->value() + bar->pageStep())
    ScrollToRow(row - bar->pageStep() / 2);
  Select(position);
}

void TWorldWall::SetZoom(int pixelsPerCell) {
  const int64_t first = FirstVisible();
  zoom_ = std::clamp(pixelsPerCell, 1, 3);
  UpdateBars();
  ScrollToRow(first / Columns());
}

void TWorldWall::SetStarred(std::function<bool(int32_t)> starred) {
  starred_ = std::move(starred);
  viewport()->update();
}

void TWorldWall::Select(int64_t position) {
  selected_ = position;
  viewport()->update();
  emit Selected(list_.SeedAt(position));
}

void TWorldWall::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QSize cell = CellSize();
  const int columns = Columns();
  const int64_t first = FirstVisible();
  const int64_t last =
      std::min(list_.Count(), first + int64_t{VisibleRows()} * columns) - 1;
  std::vector<int32_t> seeds;
  for (int64_t p = first; p <= last; ++p) seeds.push_back(list_.SeedAt(p));
  cache_->Want(seeds);
  const QRect map(0, 0, MapWidth * zoom_, MapHeight * zoom_);
  for (int64_t p = first; p <= last; ++p) {
    const int32_t seed = list_.SeedAt(p);
    const int i = static_cast<int>(p - first);
    const QPoint at((i % columns) * cell.width() + kGap / 2,
                    (i / columns) * cell.height() + kGap / 2);
    const QRect target = map.translated(at);
    if (selected_ == p)
      painter.fillRect(target.adjusted(-3, -3, 3, 3 + fontMetrics().height()),
                       palette().highlight());
    const QImage thumbnail = cache_->Thumbnail(seed);
    if (thumbnail.isNull())
      painter.fillRect(target, palette().mid());
    else
      painter.drawImage(target, thumbnail);  // nearest neighbour: crisp
    QString caption = QString::number(seed);
    if (const auto d = list_.DistanceAt(p)) caption += QString(" (%1)").arg(*d);
    if (starred_ && starred_(seed)) caption = QString::fromUtf8("★ ") + caption;
    painter.setPen(selected_ == p ? palette().highlightedText().color()
                                  : palette().text().color());
    painter.drawText(QRect(at.x(), target.bottom() + 1, target.width(),
                           fontMetrics().height()),
                     Qt::AlignHCenter | Qt::AlignTop, caption);
  }
}

void TWorldWall::resizeEvent(QResizeEvent*) {
  const int64_t first = top_;
  UpdateBars();
  ScrollToRow(first / Columns());
}

void TWorldWall::scrollContentsBy(int, int) {
  top_ = int64_t{verticalScrollBar()->value()} * Columns();
  viewport()->update();
}

void TWorldWall::mousePressEvent(QMouseEvent* event) {
  const QSize cell = CellSize();
  const int column = event->position().toPoint().x() / cell.width();
  const int row = event->position().toPoint().y() / cell.height();
  if (column >= Columns()) return;
  const int64_t p = FirstVisible() + int64_t{row} * Columns() + column;
  if (p < list_.Count()) Select(p);
}

void TWorldWall::keyPressEvent(QKeyEvent* event) {
  const int64_t columns = Columns();
  const int64_t page = columns * verticalScrollBar()->pageStep();
  int64_t step = 0;
  switch (event->key()) {
    case Qt::Key_Left:
      step = -1;
      break;
    case Qt::Key_Right:
      step = 1;
      break;
    case Qt::Key_Up:
      step = -columns;
      break;
    case Qt::Key_Down:
      step = columns;
      break;
    case Qt::Key_PageUp:
      step = -page;
      break;
    case Qt::Key_PageDown:
      step = page;
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  const int64_t from = selected_.value_or(FirstVisible());
  ShowPosition(std::clamp<int64_t>(from + step, 0, list_.Count() - 1));
}
