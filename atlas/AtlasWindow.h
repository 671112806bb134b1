#pragma once

#include <QByteArray>
#include <QFuture>
#include <QMainWindow>
#include <cstdint>

#include "atlas/CompareView.h"
#include "atlas/DetailView.h"
#include "atlas/Favourites.h"
#include "atlas/SearchPanel.h"
#include "atlas/SearchRunner.h"
#include "atlas/SearchStatus.h"
#include "atlas/SketchPanel.h"
#include "atlas/Thumbnails.h"
#include "atlas/WallSource.h"
#include "atlas/WorldWall.h"
#include "search/ListOrder.h"

class QComboBox;
class QDockWidget;
class QMenu;
class QLineEdit;
class QTabWidget;
class QSettings;

// The Atlas: a wall of worlds in the middle; to the left, the search
// panel and the sketch pad (SearchPanel.h, SketchPanel.h); to the right, the
// chosen world in detail. The window wires its parts: what the wall shows
// (WallSource.h), the status bar (SearchStatus.h), the menus and the files
// they write (AtlasMenus.cpp), a world's menu (WorldMenu.cpp), what is kept
// between runs and the first layout (AtlasSettings.cpp).
class TAtlasWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit TAtlasWindow(TFavourites* favourites, QWidget* parent = nullptr);

  void ShowSource(TWallSource::TSource source);
  // Reads the list in the background, with progress in the status bar and
  // 停止 to cancel; SeedListOpened tells when it is shown (or not).
  void OpenSeedList(const QString& path);
  // Stops the search, cancels the reading of a list and gives up a sort
  // (the list then shown in its own order).
  void StopWork();
  // Goes to a seed typed as in the main window's page box.
  void GoTo(const QString& seedText);
  // The search the panel describes (throws with a message when it is not
  // a search); with `sketch`, the nearest to the pad's sketch.
  TAtlasSearch SearchOfPanel(bool sketch) const;
  void StartSearch(bool sketch);
  // Shows the panel's search as its one text.
  void ShowSearchText();
  // The panel's search as a link: to the page a search's link was last
  // opened from, else its text alone. Throws when the panel holds no
  // search.
  QString SearchLink() const;
  void CopySearchLink();
  // Opens a search's link (ADDRESS#find=TEXT) or text into the panel and
  // runs it; what is no search is refused with the message returned, and
  // nothing changes.
  QString OpenSearch(QString link);
  // The panel's search as a small file of its text, and back.
  QFuture<QString> SaveSearch(const QString& path);
  QString OpenSearchFile(const QString& path);

  TWorldWall* Wall() const { return wall_; }
  TDetailView* Detail() const { return detail_; }
  TSearchRunner* Runner() const { return runner_; }
  TSketchPad* Pad() const { return sketch_->Pad(); }
  TCompareView* Compare() const { return compare_; }
  QDockWidget* CompareDock() const { return compareDock_; }
  // Shows the comparison with the world first; the next chosen is second.
  void CompareWith(int32_t seed);
  // The order the wall shows a list in; sorting runs in the background
  // and Sorted tells when the wall shows it.
  void SetOrder(const TListOrder& order);
  TListOrder Order() const;
  void SetColourBlind(bool on);
  QString StatusText() const;
  // The results of the last search written to `path` as the tool's CSV;
  // the message of a failure, or nothing.
  QFuture<QString> SaveResults(const QString& path);
  // The worlds the wall lists (at most 400) with their seeds, distances and
  // notes, on one PNG: a contact sheet.
  QFuture<QString> SaveContactSheet(const QString& path);
  // A world's menu on the wall: copy, star, save, open in the main window,
  // search for worlds like it.
  QMenu* MakeWorldMenu(int32_t seed);
  // A rectangle of cells for the chosen condition (or the last one).
  void UseRegion(const TRegion& region);
  // What the user set up, kept between runs: the window's size and docks,
  // the wall's zoom, source and place, the search panel, the sketch.
  void SaveSettings(QSettings& settings) const;
  void RestoreSettings(QSettings& settings);
  // The most worlds a search of the panel keeps (for tests).
  void SetMaxFound(size_t most) { maxFound_ = most; }

 signals:
  void SeedListOpened(bool opened);
  void Sorted();

 private:
  // The first size and docks, which View → reset layout brings back.
  void DefaultLayout();
  // The window within the screen it is on, moved and shrunk as need be.
  void FitTheScreen();
  QSize ScreenRoom() const;
  void MakeToolBar();
  std::pair<QDockWidget*, QDockWidget*> MakeDocks();
  void MakeStatusBar();
  void MakeMenus();
  // 停止 is there while a search, a reading or a sort runs.
  void UpdateStop();
  void Fail(const QString& message);
  void SearchEnded(bool stopped);
  void OpenInMainWindow(int32_t seed);
  QString AboutText() const;

  TFavourites* favourites_;
  TThumbnailCache* thumbnails_;
  TSearchRunner* runner_;
  TWorldWall* wall_;
  TDetailView* detail_;
  TSearchPanel* search_;
  TSketchPanel* sketch_;
  TCompareView* compare_;
  TWallSource* source_;
  QAction* colourBlind_ = nullptr;
  QTabWidget* tabs_;
  QDockWidget* leftDock_ = nullptr;
  QDockWidget* rightDock_ = nullptr;
  QDockWidget* compareDock_ = nullptr;
  QByteArray defaultState_;
  size_t maxFound_ = TAtlasSearch{}.MaxFound;

  QComboBox* zoom_;
  QLineEdit* goTo_;
  QLineEdit* first_;
  QLineEdit* last_;
  QString pageAddress_;  // of the last search link opened, without #find=
  TSearchStatus* status_;
};
