/*
 * Draws a list of worlds as a scrolling grid of captioned thumbnails and turns mouse, wheel and
 * keys into a selected position. The grid is worked out anew from the viewport, the zoom and the
 * list whenever it is needed; what is kept is top_, the position of the first world in the top
 * row, and selected_, a position too. ScrollToRow sets top_ and the scroll bar together, and after
 * a change of list, zoom or size UpdateBars has to run before it, so that the bar's range fits.
 * Painting tells the cache which seeds are in view and asks for their pictures, and the cache's
 * Ready brings on the next painting.
 */
#include "atlas/WorldWall.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <climits>

#include "atlas/ViewPalette.h"
#include "core/GenMap.h"

namespace {
constexpr int kGap = 8;
constexpr int64_t kMaxBar = INT_MAX / 2;  // room for a page step on top
constexpr int kRowsPerNotch = 3;
}  // namespace

TWorldWall::TWorldWall(TThumbnailCache* cache, QWidget* parent)
    : QAbstractScrollArea(parent), cache_(cache) {
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // columns fit
  viewport()->setBackgroundRole(QPalette::Base);
  // The pictures are painted on the viewport, so that is the widget to update. The seed in the
  // signal is dropped: the whole view is repainted.
  connect(cache_, &TThumbnailCache::Ready, viewport(),
          qOverload<>(&QWidget::update));
  UpdateBars();
}

QSize TWorldWall::LeastCellSize() const {
  // Wide enough for the widest caption a list of its kind can have.
  const QString widest =
      QString::fromUtf8("★ -2147483648") +
      (list_.HasDistances() ? QString(" (%1)").arg(MapWidth * MapHeight) : "");
  const int width =
      std::max(MapWidth * zoom_, fontMetrics().horizontalAdvance(widest) + 4);
  return {width + kGap, MapHeight * zoom_ + fontMetrics().height() + kGap};
}

QSize TWorldWall::CellSize() const {
  // The width left over by whole columns is shared among them, so that the
  // wall has no gutter at its right and its gaps are even.
  const QSize least = LeastCellSize();
  // Columns() goes by the least size, not by this one, so the two do not call each other without
  // end. A viewport 1000 wide with a least width of 150 has 6 columns of 166. The max matters when
  // the viewport is narrower than one cell.
  return {std::max(least.width(), viewport()->width() / Columns()),
          least.height()};
}

int TWorldWall::Columns() const {
  // At least one, since rows are found by dividing by this.
  return std::max(1, viewport()->width() / LeastCellSize().width());
}

int TWorldWall::VisibleRows() const {
  // One more than fits, for the row cut off at the bottom: a height of 500 with cells of 120 has 4
  // full rows and 5 to paint.
  return viewport()->height() / CellSize().height() + 1;
}

int TWorldWall::FullRows() const {
  return std::max(1, viewport()->height() / CellSize().height());
}

int64_t TWorldWall::Rows() const {
  // Rounded up to include a last row that is not full: 10 worlds in 4 columns make 3 rows.
  return (list_.Count() + Columns() - 1) / Columns();
}

int64_t TWorldWall::LastTopRow() const {
  // The top row at which the last row is just wholly in view; 0 when everything fits.
  return std::max<int64_t>(0, Rows() - FullRows());
}

// The bar counts in int, but there can be more rows than that, so one step may stand for several
// rows. A last top row of 2000000000 gives 1 + 1 = 2 rows a step and a bar that ends at
// 1000000000.
int64_t TWorldWall::RowsPerStep() const { return LastTopRow() / kMaxBar + 1; }

QString TWorldWall::Caption(int64_t position) const {
  const int32_t seed = list_.SeedAt(position);
  QString caption = QString::number(seed);
  if (const auto d = list_.DistanceAt(position))
    caption += QString(" (%1)").arg(*d);
  if (starred_ && starred_(seed)) caption = QString::fromUtf8("★ ") + caption;
  // The note goes last, so it is the first to be cut when the caption is too long for its cell.
  if (const QString note = noteOf_ ? noteOf_(seed) : QString(); !note.isEmpty())
    caption += QString::fromUtf8(" · ") + note;
  return caption;
}

void TWorldWall::ScrollToRow(int64_t row) {
  // Callers may pass a row before the start or past the end.
  row = std::clamp<int64_t>(row, 0, LastTopRow());
  top_ = row * Columns();
  // setValue calls scrollContentsBy at once, which would work top_ out again from the coarser bar:
  // at 2 rows a step, row 7 is bar value 3, which reads back as row 6.
  movingBar_ = true;
  verticalScrollBar()->setValue(static_cast<int>(row / RowsPerStep()));
  movingBar_ = false;
  viewport()->update();
}

// This leaves top_ alone, even where the new range moves the bar's value; the caller follows with
// ScrollToRow to bring both into line.
void TWorldWall::UpdateBars() {
  const int64_t perStep = RowsPerStep();
  QScrollBar* bar = verticalScrollBar();
  movingBar_ = true;
  bar->setRange(0, static_cast<int>(LastTopRow() / perStep));
  bar->setPageStep(
      static_cast<int>(std::max<int64_t>(1, FullRows() / perStep)));
  bar->setSingleStep(1);
  movingBar_ = false;
}

void TWorldWall::SetList(TWorldList list, bool keepPlace) {
  // Taken before list_ changes, because the column count depends on whether the list has
  // distances.
  const int64_t row = top_ / Columns();
  list_ = std::move(list);
  // The selection is a position, not a seed. When the place is kept it may stand on another world
  // afterwards, and it is dropped if the list is now too short for it.
  if (!keepPlace || (selected_ && *selected_ >= list_.Count()))
    selected_.reset();
  UpdateBars();
  ScrollToRow(keepPlace ? row : 0);
}

void TWorldWall::ShowPosition(int64_t position) {
  if (position < 0 || position >= list_.Count()) return;
  const int64_t row = position / Columns();
  const int64_t top = top_ / Columns();
  // A row already wholly in view does not move; any other is brought to about the middle.
  if (row < top || row >= top + FullRows()) ScrollToRow(row - FullRows() / 2);
  Select(position);
}

// For use after the layout has changed: it scrolls as ShowPosition does but does not select, so no
// Selected signal is sent.
void TWorldWall::KeepSelectedInView() {
  if (!selected_) return;
  const int64_t row = *selected_ / Columns();
  const int64_t top = top_ / Columns();
  if (row < top || row >= top + FullRows()) ScrollToRow(row - FullRows() / 2);
}

void TWorldWall::SetZoom(int pixelsPerCell) {
  // Read before the zoom changes the number of columns, so that the same world can be found in its
  // new row.
  const int64_t first = FirstVisible();
  zoom_ = std::clamp(pixelsPerCell, 1, 3);
  UpdateBars();
  ScrollToRow(first / Columns());
  KeepSelectedInView();
}

void TWorldWall::SetStarred(std::function<bool(int32_t)> starred) {
  starred_ = std::move(starred);
  viewport()->update();
}

void TWorldWall::SetNotes(std::function<QString(int32_t)> noteOf) {
  noteOf_ = std::move(noteOf);
  viewport()->update();
}

void TWorldWall::Select(int64_t position) {
  // The position must be in the list, as its seed is looked up just below; the callers see to
  // that.
  selected_ = position;
  viewport()->update();
  emit Selected(list_.SeedAt(position));
}

void TWorldWall::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QSize cell = CellSize();
  const int columns = Columns();
  const int64_t first = FirstVisible();
  // The last position is included in the loops, and with an empty list it is -1, so they do not
  // run.
  const int64_t last =
      std::min(list_.Count(), first + int64_t{VisibleRows()} * columns) - 1;
  std::vector<int32_t> seeds;
  for (int64_t p = first; p <= last; ++p) seeds.push_back(list_.SeedAt(p));
  // This replaces the seeds wanted at the last painting, so the workers pass over those that were
  // scrolled away before their turn.
  cache_->Want(seeds);
  const int text = fontMetrics().height();
  for (int64_t p = first; p <= last; ++p) {
    const int i = static_cast<int>(p - first);
    const QPoint at((i % columns) * cell.width() + kGap / 2,
                    (i / columns) * cell.height() + kGap / 2);
    const int inner = cell.width() - kGap;
    // The map centred in its cell, the caption under it.
    const QRect target((at.x() + (inner - MapWidth * zoom_) / 2), at.y(),
                       MapWidth * zoom_, MapHeight * zoom_);
    if (selected_ == p)
      painter.fillRect(
          QRect(at.x() - 3, at.y() - 3, inner + 6, target.height() + text + 6),
          palette().highlight());
    // Null until the picture has been made; a plain rectangle holds its place until then.
    const QImage thumbnail = cache_->Thumbnail(list_.SeedAt(p));
    if (thumbnail.isNull())
      painter.fillRect(target, palette().mid());
    else
      painter.drawImage(target, InViewColors(thumbnail));  // crisp
    painter.setPen(selected_ == p ? palette().highlightedText().color()
                                  : palette().text().color());
    painter.drawText(
        QRect(at.x(), target.bottom() + 1, inner, text),
        Qt::AlignHCenter | Qt::AlignTop,
        painter.fontMetrics().elidedText(Caption(p), Qt::ElideRight, inner));
  }
}

void TWorldWall::resizeEvent(QResizeEvent*) {
  // top_ was set for the old number of columns. With top_ 60 and now 8 columns, the row is 60 / 8
  // = 7, which holds worlds 56 to 63 and so still shows world 60.
  const int64_t first = top_;
  UpdateBars();
  ScrollToRow(first / Columns());
  KeepSelectedInView();
}

void TWorldWall::scrollContentsBy(int, int) {
  if (movingBar_) return;
  // Moved by the user: the bar's step stands for RowsPerStep rows.
  top_ = std::min(int64_t{verticalScrollBar()->value()} * RowsPerStep(),
                  LastTopRow()) *
         Columns();
  viewport()->update();
}

void TWorldWall::wheelEvent(QWheelEvent* event) {
  // Fine wheels and touchpads send parts of a notch, which is 120, so the rest is carried over:
  // three events of 50 make 150, one notch with 30 left. Negative turns work alike, as the
  // division cuts toward zero. Turning up is positive and lowers the row.
  wheelRest_ += event->angleDelta().y();
  const int notches = wheelRest_ / 120;
  wheelRest_ -= notches * 120;
  if (notches != 0) ScrollToRow(top_ / Columns() - notches * kRowsPerNotch);
  event->accept();
}

std::optional<int64_t> TWorldWall::PositionAt(QPoint point) const {
  const QSize cell = CellSize();
  const int column = point.x() / cell.width();
  const int row = point.y() / cell.height();
  // The point itself is tested for negatives, because -3 / 166 is 0 and would pass for the first
  // column. The column test covers the few pixels left over at the right edge.
  if (point.x() < 0 || point.y() < 0 || column >= Columns()) return {};
  const int64_t p = FirstVisible() + int64_t{row} * Columns() + column;
  if (p >= list_.Count()) return {};
  return p;
}

bool TWorldWall::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    // The caption is given in full here, while under the map it may be cut.
    if (const auto p = PositionAt(help->pos()))
      QToolTip::showText(help->globalPos(), Caption(*p), viewport());
    else
      QToolTip::hideText();
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void TWorldWall::mousePressEvent(QMouseEvent* event) {
  // A click on empty space leaves the selection as it is.
  if (const auto p = PositionAt(event->position().toPoint())) Select(*p);
}

void TWorldWall::contextMenuEvent(QContextMenuEvent* event) {
  std::optional<int64_t> p;
  if (event->reason() == QContextMenuEvent::Mouse)
    p = PositionAt(event->pos());  // the viewport's own coordinates
  else
    p = selected_;  // the menu key: the chosen world
  if (!p) return;
  // Selected first, so that the world the menu acts on is the one highlighted.
  if (selected_ != p) Select(*p);
  emit MenuRequested(list_.SeedAt(*p), event->globalPos());
}

void TWorldWall::keyPressEvent(QKeyEvent* event) {
  const int64_t columns = Columns();
  const int64_t page = columns * FullRows();
  // With nothing selected the keys start from the first world in view, so Right then chooses the
  // second.
  const int64_t from = selected_.value_or(FirstVisible());
  int64_t to = from;
  switch (event->key()) {
    case Qt::Key_Left:
      to = from - 1;
      break;
    case Qt::Key_Right:
      to = from + 1;
      break;
    case Qt::Key_Up:
      to = from - columns;
      break;
    case Qt::Key_Down:
      to = from + columns;
      break;
    case Qt::Key_PageUp:
      to = from - page;
      break;
    case Qt::Key_PageDown:
      to = from + page;
      break;
    case Qt::Key_Home:
      to = 0;
      break;
    case Qt::Key_End:
      to = list_.Count() - 1;
      break;
    default:
      // Keys not used here go to the base class, so its own handling of them still works.
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  ShowPosition(std::clamp<int64_t>(to, 0, list_.Count() - 1));
}
