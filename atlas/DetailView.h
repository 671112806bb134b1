#pragma once

#include <QFuture>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "atlas/WorldFacts.h"
#include "core/Condition.h"
#include "core/MapStats.h"
#include "core/SeedSearch.h"
#include "core/Sketch.h"
#include "search/Census.h"

class QComboBox;
class QLineEdit;
class QRubberBand;
class QPushButton;
class QTableWidget;
class TFavourites;

// One world in detail: its map at 1 to 3 times the window's size, a legend
// of its classes and shape, where each count stands among the sample,
// copying its seed, saving it as PNG or BMP, and a star.
class TDetailView : public QWidget {
  Q_OBJECT
 public:
  explicit TDetailView(TFavourites* favourites, QWidget* parent = nullptr);

  void ShowSeed(int32_t seed);
  std::optional<int32_t> Seed() const { return seed_; }
  // The picture of the map as the main window saves it, as PNG or (for a
  // name ending in .bmp) BMP; the future holds the message of a failure.
  QFuture<QString> SaveAs(const QString& path);
  // The world shown, once its background work is done (for tests).
  std::optional<TMapStats> Stats() const { return stats_; }
  // Its map as a sketch, every cell its class (none before it is shown).
  std::optional<TSketch> SketchOfMap() const;
  // The line of its rarity, once the census is read.
  QString RarityText() const;
  // The search whose condition the shown world is held to ("why not"):
  // nothing, none. What the detail says of it (empty without one).
  void SetCondition(std::optional<TCondition> condition);
  QString WhyText() const;
  // Puts the seed on the clipboard (Copied then tells it).
  void CopySeed();
  // Asks where, then saves the picture.
  void AskToSave();
  QLabel* Map() const { return map_; }
  // The census of the rarity lines, once read (or never, without one).
  std::shared_ptr<const TCensus> Census() const { return census_; }
  // Takes this census in place of the one read (a test's).
  void UseCensus(std::shared_ptr<const TCensus> census);
  // Draws again in the view's palette.
  void PaletteChanged();

 signals:
  void Shown(int32_t seed);
  void Copied(int32_t seed);
  // A rectangle of cells dragged out on the map.
  void RegionChosen(const TRegion& region);
  // The world is to be compared with the next one chosen.
  void CompareAsked(int32_t seed);
  // The census has been read.
  void CensusRead();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show(int32_t seed, const TMapStats& stats, const QImage& picture);
  void ShowPicture();
  void UpdateStar();
  void ShowSwatches();
  std::vector<QWidget*> Buttons() const;
  QPoint CellAt(QPoint pixel) const;
  void ReadOutCell(QPoint cell);

  TFavourites* favourites_;
  std::shared_ptr<const TCensus> census_;
  QLabel* rarity_;
  QLabel* why_;  // the shown world against the search's condition
  std::optional<TCondition> condition_;
  void ShowWhy();
  std::optional<int32_t> seed_;
  std::optional<TMapStats> stats_;
  QImage picture_;
  QImage relief_;                         // the heights, shaded
  QImage cells_;                          // a pixel a cell, indexed by class
  std::shared_ptr<const TGenMap> world_;  // its fields, read out
  int asked_ = 0;  // worlds asked for so far: the last is shown
  QLabel* title_;
  QLabel* map_;
  QComboBox* scale_;
  QComboBox* view_;  // the map or its relief
  QTableWidget* legend_;
  QPushButton* star_;
  QLineEdit* note_;  // a favourite's note
  QLabel* cell_;     // the cell under the pointer
  QPushButton* copy_;
  QPushButton* save_;
  QPushButton* export_;
  QPushButton* compare_;
  QRubberBand* band_ = nullptr;
  std::optional<QPoint> dragFrom_;  // the cell the drag started on
};
