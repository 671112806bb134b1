#pragma once

#include <QAbstractScrollArea>
#include <cstdint>
#include <functional>
#include <optional>

#include "atlas/Thumbnails.h"
#include "atlas/WorldList.h"

// A scrolling wall of thumbnails with each seed under its map, in as many
// columns as its width holds (one at least). Only what is on screen is
// ever drawn or asked for, so any part of the 2^32 worlds scrolls alike;
// thumbnails not made yet appear as they are.
class TWorldWall : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit TWorldWall(TThumbnailCache* cache, QWidget* parent = nullptr);

  // Shows another list from its start, or (`keepPlace`) the same list grown.
  void SetList(TWorldList list, bool keepPlace = false);
  const TWorldList& List() const { return list_; }
  // Scrolls the position into view and selects it.
  void ShowPosition(int64_t position);
  void SetZoom(int pixelsPerCell);  // 1 to 3
  // Worlds to be marked with a star, and a world's note (empty: none).
  void SetStarred(std::function<bool(int32_t)> starred);
  void SetNotes(std::function<QString(int32_t)> noteOf);
  std::optional<int64_t> SelectedPosition() const { return selected_; }
  // The position at the wall's top left, and the wall's shape.
  int64_t FirstVisible() const { return top_; }
  int Columns() const;
  QSize CellSize() const;
  // What a world's cell shows under its map: the whole seed, the distance
  // to a sketch when there is one, a star for a favourite and its note
  // (cut to the cell with "…"; the tooltip has it whole).
  QString Caption(int64_t position) const;

 signals:
  void Selected(int32_t seed);
  // A world's context menu is asked for (the world is selected first).
  void MenuRequested(int32_t seed, const QPoint& globalPos);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void contextMenuEvent(QContextMenuEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  void scrollContentsBy(int, int) override;
  bool viewportEvent(QEvent*) override;

 private:
  // A cell as narrow as its map and widest caption allow.
  QSize LeastCellSize() const;
  int VisibleRows() const;  // partly visible included
  int FullRows() const;
  int64_t Rows() const;
  int64_t LastTopRow() const;
  // Rows a step of the scroll bar stands for: 1 unless the rows outnumber
  // what an int holds (one column of all 2^32 worlds).
  int64_t RowsPerStep() const;
  std::optional<int64_t> PositionAt(QPoint point) const;
  void UpdateBars();
  void ScrollToRow(int64_t row);
  void KeepSelectedInView();
  void Select(int64_t position);

  TThumbnailCache* cache_;
  TWorldList list_ = TWorldList::All();
  int zoom_ = 1;
  // The position at the top left, kept when a new width changes the
  // number of columns (and so the meaning of the scroll bar's rows).
  int64_t top_ = 0;
  std::optional<int64_t> selected_;
  std::function<bool(int32_t)> starred_;
  std::function<QString(int32_t)> noteOf_;
  bool movingBar_ = false;  // the bar follows top_, not the other way
  int wheelRest_ = 0;       // eighths of a degree not scrolled yet
};
