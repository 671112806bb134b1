#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "atlas/CompareView.h"
#include "atlas/DetailView.h"
#include "atlas/Favourites.h"
#include "atlas/SearchPanel.h"
#include "atlas/SearchRunner.h"
#include "atlas/SketchPanel.h"
#include "atlas/Thumbnails.h"
#include "atlas/WorldWall.h"
#include "search/ListOrder.h"

class QComboBox;
class QDockWidget;
class QLabel;
class QMenu;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QSettings;
class QTimer;

// The Atlas: a wall of worlds in the middle; to the left, the search
// panel and the sketch pad (SearchPanel.h, SketchPanel.h); to the right, the
// chosen world in detail. A world's menu is in WorldMenu.cpp, what is kept
// between runs in AtlasSettings.cpp.
class TAtlasWindow : public QMainWindow {
  Q_OBJECT
 public:
  // What the wall shows, in the order of the source box.
  enum TSource { AllWorlds, ListFile, Favourites, Results };

  explicit TAtlasWindow(TFavourites* favourites, QWidget* parent = nullptr);
  // A sort still running is given up.
  ~TAtlasWindow() override;

  void ShowSource(TSource source);
  // Reads the list in the background, with progress in the status bar and
  // 停止 to cancel; SeedListOpened tells when it is shown (or not).
  void OpenSeedList(const QString& path);
  // Stops the search and cancels the reading of a list; a sort is given
  // up, and the list shown in its own order.
  void StopWork();
  // Goes to a seed typed as in the main window's page box.
  void GoTo(const QString& seedText);
  // The search the panel describes (throws with a message when it is not
  // a search); with `sketch`, the nearest to the pad's sketch.
  TAtlasSearch SearchOfPanel(bool sketch) const;
  void StartSearch(bool sketch);

  TWorldWall* Wall() const { return wall_; }
  TDetailView* Detail() const { return detail_; }
  TSearchRunner* Runner() const { return runner_; }
  TSketchPad* Pad() const { return sketch_->Pad(); }
  TCompareView* Compare() const { return compare_; }
  // Shows the comparison with the world first; the next chosen is second.
  void CompareWith(int32_t seed);
  // The order the wall shows a list in; sorting runs in the background
  // and Sorted tells when the wall shows it.
  void SetOrder(const TListOrder& order);
  TListOrder Order() const { return order_; }
  void SetColourBlind(bool on);
  QString StatusText() const;
  // The results of the last search written to `path` as the tool's CSV;
  // the message of a failure, or nothing.
  QFuture<QString> SaveResults(const QString& path);
  // The worlds the wall lists (at most 400) with their seeds, distances and
  // notes, on one PNG: a contact sheet.
  QFuture<QString> SaveContactSheet(const QString& path);
  QString KthText() const;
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
  void ShowProgress(qint64 searched, qint64 total, double perSecond);
  void ShowResults();
  // Shows a source's list on the wall in the chosen order.
  void ShowList(TWorldList list, bool keepPlace);
  void Sort();
  static QString OrderTitle(const TListOrder& order);
  // 停止 is there while a search, a reading or a sort runs.
  void UpdateStop();
  void Fail(const QString& message);
  void SearchEnded(bool stopped);
  void OpenInMainWindow(int32_t seed);
  QString AboutText() const;

  // A list being read: how far, and whether to give up.
  struct TListLoad {
    std::atomic<int64_t> Bytes{0};
    std::atomic<bool> Cancel{false};
    qint64 Size = 0;
  };

  TFavourites* favourites_;
  TThumbnailCache* thumbnails_;
  TSearchRunner* runner_;
  TWorldWall* wall_;
  TDetailView* detail_;
  TSearchPanel* search_;
  TSketchPanel* sketch_;
  TCompareView* compare_;
  TListOrder order_;
  TWorldList listed_ = TWorldList::All();       // the list in its own order
  std::shared_ptr<std::atomic<bool>> sorting_;  // set to give it up
  QAction* colourBlind_ = nullptr;
  QTabWidget* tabs_;
  QDockWidget* leftDock_ = nullptr;
  QDockWidget* rightDock_ = nullptr;
  QByteArray defaultState_;
  TSource source_ = AllWorlds;
  std::vector<int32_t> listFile_;
  QString listPath_;
  std::optional<int32_t> seedAfterList_;  // to show once the list is read
  std::shared_ptr<TListLoad> listLoad_;
  QTimer* listProgress_;
  size_t maxFound_ = TAtlasSearch{}.MaxFound;

  QComboBox* sourceBox_;
  QComboBox* orderBox_;
  QComboBox* zoom_;
  QLineEdit* goTo_;
  QLineEdit* first_;
  QLineEdit* last_;
  QProgressBar* progress_;
  QLabel* status_;
  QPushButton* stop_;
};
