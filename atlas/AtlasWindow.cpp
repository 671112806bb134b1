/*
 * Makes the window's parts, wires them by signals and turns what the user typed into searches. A
 * world chosen on the wall goes to the detail, to the page box and, while the comparison is open,
 * to its second place. A search is put together from the range fields and either the search panel
 * or the sketch, then handed to the runner, and the wall turns to its results. Bad input travels
 * as exceptions: SearchOfPanel lets them through, while GoTo, StartSearch and ShowSearchText catch
 * them and show the message. The parts are plain pointers filled in step by step, so the order of
 * construction matters.
 */
#include "atlas/AtlasWindow.h"

#include <QComboBox>
#include <QDockWidget>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <climits>

#include "atlas/ViewPalette.h"
#include "core/SeedText.h"
#include "search/SearchText.h"
#include "window/Application.h"
#include "window/Files.h"

namespace {

// A seed typed as in the main window's page box, blanks around it allowed;
// a bad one throws EConvertError, which MessageOf words.
int32_t SeedOf(const QString& text) {
  return StrToSeed(text.trimmed().toStdString());
}

}  // namespace

// favourites is borrowed: it is neither made nor given a parent here, and must outlive its use by
// the window. The order below follows need: source_ takes the wall, runner and detail; the toolbar
// takes its boxes from source_; the docks take detail_ and compare_; the status bar connects to
// runner_ and source_.
TAtlasWindow::TAtlasWindow(TFavourites* favourites, QWidget* parent)
    : QMainWindow(parent), favourites_(favourites) {
  setWindowTitle(tr("Vorlune Atlas"));
  thumbnails_ = new TThumbnailCache(this);
  runner_ = new TSearchRunner(this);
  wall_ = new TWorldWall(thumbnails_);
  // The wall learns of stars and notes through these two callbacks and holds no favourites itself.
  // That is why Changed, connected further down, has to repaint it.
  wall_->SetStarred(
      [this](int32_t seed) { return favourites_->Contains(seed); });
  wall_->SetNotes([this](int32_t seed) { return favourites_->Note(seed); });
  // The wall was made without a parent; the window takes ownership of it here, as the docks later
  // do for the panels.
  setCentralWidget(wall_);
  detail_ = new TDetailView(favourites_);
  connect(wall_, &TWorldWall::Selected, detail_, &TDetailView::ShowSeed);
  connect(wall_, &TWorldWall::Selected, this,
          [this](int32_t seed) { goTo_->setText(QString::number(seed)); });
  connect(detail_, &TDetailView::RegionChosen, this, &TAtlasWindow::UseRegion);
  source_ = new TWallSource(wall_, favourites_, runner_, detail_, this);
  connect(source_, &TWallSource::Sorted, this, &TAtlasWindow::Sorted);
  connect(source_, &TWallSource::SeedListOpened, this,
          &TAtlasWindow::SeedListOpened);
  connect(source_, &TWallSource::WorkChanged, this, &TAtlasWindow::UpdateStop);
  connect(source_, &TWallSource::Message, this,
          [this](const QString& text, int ms) {
            statusBar()->showMessage(text, ms);
          });
  connect(source_, &TWallSource::Failed, this, &TAtlasWindow::Fail);
  compare_ = new TCompareView;
  connect(detail_, &TDetailView::CompareAsked, this,
          &TAtlasWindow::CompareWith);
  // With a first world to compare, the next chosen is the second.
  connect(wall_, &TWorldWall::Selected, this, [this](int32_t seed) {
    // The toggle action is checked while the dock is open, even behind the detail's tab, so
    // choosing worlds keeps filling the comparison there. Choosing the first world again is
    // ignored, since it would be compared with itself. If no first is set yet, SetSecond makes the
    // chosen world the first.
    if (compareDock_->toggleViewAction()->isChecked() &&
        compare_->First() != seed)
      compare_->SetSecond(seed);
  });
  connect(wall_, &TWorldWall::MenuRequested, this,
          [this](int32_t seed, const QPoint& at) {
            // The menu is owned here and goes when exec returns, after the user has chosen or
            // closed it.
            std::unique_ptr<QMenu> menu(MakeWorldMenu(seed));
            menu->exec(at);
          });

  MakeToolBar();
  const auto [leftDock, rightDock] = MakeDocks();
  MakeStatusBar();
  // The fields got their first texts before their signals were connected, so the search's text has
  // to be shown once by hand.
  ShowSearchText();
  connect(runner_, &TSearchRunner::Finished, this, &TAtlasWindow::SearchEnded);
  connect(favourites_, &TFavourites::Changed, this,
          [this] { wall_->viewport()->update(); });
  connect(favourites_, &TFavourites::SaveFailed, this, &TAtlasWindow::Fail);

  MakeMenus();

  leftDock_ = leftDock;
  rightDock_ = rightDock;
  // Taken once all bars and docks exist and before DefaultLayout, which restores this very state
  // and then sizes the two docks through leftDock_ and rightDock_. Earlier, it would restore an
  // empty state and resize null docks.
  defaultState_ = saveState();
  DefaultLayout();
  // Last, so that whatever the source emits while showing its first list already has its
  // receivers.
  source_->Show(TWallSource::AllWorlds);
}

// The toolbar: what the wall shows, where it is, how large.
void TAtlasWindow::MakeToolBar() {
  auto* bar = addToolBar(tr("表示"));
  // saveState and restoreState match bars and docks by object name. Renaming this one, or a dock
  // below, makes layouts already saved lose its place.
  bar->setObjectName("view");
  bar->setMovable(false);
  bar->addWidget(source_->SourceBox());
  bar->addWidget(source_->OrderBox());
  bar->addSeparator();
  bar->addWidget(new QLabel(tr("ページ ")));
  goTo_ = new QLineEdit("0");
  goTo_->setObjectName("goTo");
  goTo_->setToolTip(tr("ページ番号 (10 進、$ か 0x で 16 進)"));
  goTo_->setMaximumWidth(120);
  bar->addWidget(goTo_);
  auto* go = bar->addAction(tr("移動"));
  go->setToolTip(tr("入力したページの世界へ移動します (Enter)"));
  bar->addSeparator();
  bar->addWidget(new QLabel(tr("大きさ ")));
  zoom_ = new QComboBox;
  zoom_->setObjectName("zoom");
  zoom_->setToolTip(tr("壁の地図の大きさ (1 セル 1〜3 ピクセル)"));
  zoom_->addItems({"1×", "2×", "3×"});
  bar->addWidget(zoom_);
  connect(go, &QAction::triggered, this, [this] { GoTo(goTo_->text()); });
  connect(goTo_, &QLineEdit::returnPressed, this,
          [this] { GoTo(goTo_->text()); });
  // Connected after the items are added, so filling the box does not set the zoom. The index
  // counts from 0 and the zoom from 1: the third item, index 2, gives SetZoom(3).
  connect(zoom_, &QComboBox::currentIndexChanged, this,
          [this](int index) { wall_->SetZoom(index + 1); });
}

// The left: the range both searches cover, then search and sketch; the
// right: the chosen world.
std::pair<QDockWidget*, QDockWidget*> TAtlasWindow::MakeDocks() {
  first_ = new QLineEdit("0");
  first_->setObjectName("first");
  last_ = new QLineEdit("999999");
  last_->setObjectName("last");
  auto* range = new QFormLayout;
  range->addRow(tr("最初のページ"), first_);
  range->addRow(tr("最後のページ"), last_);
  search_ = new TSearchPanel;
  sketch_ = new TSketchPanel;
  connect(search_, &TSearchPanel::SearchAsked, this,
          [this] { StartSearch(false); });
  // The search's one text, as the panel and the range stand.
  connect(search_, &TSearchPanel::Changed, this, &TAtlasWindow::ShowSearchText);
  // Either end of the range is part of the search's text, so each edit of it writes the text anew.
  for (QLineEdit* end : {first_, last_})
    connect(end, &QLineEdit::textChanged, this, &TAtlasWindow::ShowSearchText);
  connect(sketch_, &TSketchPanel::FindAsked, this,
          [this] { StartSearch(true); });
  // SketchOfMap may have nothing to give; the pad then keeps its drawing.
  connect(sketch_, &TSketchPanel::FromMapAsked, this, [this] {
    if (const auto sketch = detail_->SketchOfMap())
      sketch_->Pad()->SetSketch(*sketch);
  });
  connect(sketch_, &TSketchPanel::Failed, this, &TAtlasWindow::Fail);
  addActions(sketch_->Shortcuts());
  tabs_ = new QTabWidget;
  tabs_->addTab(search_, tr("検索"));
  tabs_->addTab(sketch_, tr("スケッチ"));
  auto* left = new QWidget;
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->addLayout(range);
  leftLayout->addWidget(tabs_);
  // The docks scroll what does not fit rather than push the window past
  // the screen: everything stays reachable on a small or scaled screen.
  const auto scrolling = [](QWidget* content) {
    auto* area = new QScrollArea;
    area->setWidget(content);
    // The content widens with its dock and scrolls only once it would fall below its own minimum
    // size. Without this it would keep a fixed size inside the area.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setMinimumWidth(160);
    return area;
  };
  auto* leftDock = new QDockWidget(tr("探す"));
  leftDock->setObjectName("find");
  leftDock->setWidget(scrolling(left));
  // Without features the dock can be neither closed, moved nor floated; of the three, only the
  // comparison can be closed.
  leftDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  addDockWidget(Qt::LeftDockWidgetArea, leftDock);
  auto* rightDock = new QDockWidget(tr("世界"));
  rightDock->setObjectName("world");
  rightDock->setWidget(scrolling(detail_));
  rightDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  addDockWidget(Qt::RightDockWidgetArea, rightDock);
  // The comparison beside the detail, a tab of its place, closed until a
  // comparison is asked for.
  compareDock_ = new QDockWidget(tr("比べる"));
  compareDock_->setObjectName("compare");
  compareDock_->setWidget(scrolling(compare_));
  compareDock_->setFeatures(QDockWidget::DockWidgetClosable);
  addDockWidget(Qt::RightDockWidgetArea, compareDock_);
  tabifyDockWidget(rightDock, compareDock_);
  // Hidden before the constructor saves defaultState_, so going back to the default layout also
  // closes the comparison.
  compareDock_->hide();

  return {leftDock, rightDock};
}

// The status bar: the search's progress, and its Stop.
void TAtlasWindow::MakeStatusBar() {
  status_ = new TSearchStatus(statusBar(), runner_, this);
  connect(status_, &TSearchStatus::StopAsked, this, &TAtlasWindow::StopWork);
  connect(source_, &TWallSource::Reading, status_, &TSearchStatus::ShowReading);
  connect(source_, &TWallSource::Status, status_, &TSearchStatus::SetText);
  connect(runner_, &TSearchRunner::Progress, status_,
          &TSearchStatus::ShowProgress);
}

void TAtlasWindow::ShowSource(TWallSource::TSource source) {
  source_->Show(source);
}

void TAtlasWindow::SetOrder(const TListOrder& order) {
  source_->SetOrder(order);
}

TListOrder TAtlasWindow::Order() const { return source_->Order(); }

// The world first in the comparison; the next chosen on the wall is second.
void TAtlasWindow::CompareWith(int32_t seed) {
  compare_->SetFirst(seed);
  compareDock_->show();
  compareDock_->raise();
}

// The palette is shared by the views, so it is set before they are told to draw again.
// colourBlind_ comes from MakeMenus, which must have run.
void TAtlasWindow::SetColourBlind(bool on) {
  SetViewPalette(on ? TPalette::ColourBlind : TPalette::Window);
  {
    // Settings being restored also come through here, so the tick has to follow the value. The
    // block keeps that change from being taken for a user's click.
    const QSignalBlocker block(colourBlind_);
    colourBlind_->setChecked(on);
  }
  wall_->viewport()->update();
  detail_->PaletteChanged();
  sketch_->PaletteChanged();
  compare_->Redraw();
}

void TAtlasWindow::OpenSeedList(const QString& path) {
  source_->OpenSeedList(path);
}

// Stops both without asking which one is at work; Escape and the status bar's button end up here
// alike.
void TAtlasWindow::StopWork() {
  runner_->Stop();
  source_->Stop();
}

// Stop stays on offer while either one works, so the end of a list's reading does not take it away
// from a running search. WorkChanged calls this for the source; StartSearch and SearchEnded call
// it for the runner.
void TAtlasWindow::UpdateStop() {
  status_->SetStoppable(runner_->Running() || source_->Working());
}

QString TAtlasWindow::StatusText() const { return status_->Text(); }

void TAtlasWindow::UseRegion(const TRegion& region) {
  const auto [row, text] = search_->UseRegion(region);
  statusBar()->showMessage(tr("条件 %1 の領域: %2").arg(row).arg(text), 3000);
}

// A seed that cannot be read shows its message and leaves the wall as it was. With favourites 5
// and 9 on the wall, typing 9 moves within them, while 7 has no place there and switches to all
// worlds.
void TAtlasWindow::GoTo(const QString& seedText) {
  int32_t seed;
  try {
    seed = SeedOf(seedText);
  } catch (const std::exception& e) {
    Fail(MessageOf(e));
    return;
  }
  auto position = wall_->List().PositionOf(seed);
  if (!position) {  // not in this list: among all worlds
    ShowSource(TWallSource::AllWorlds);
    // Looked up again straight away, so ShowSource must have changed the list by the time it
    // returns. Every seed has a place among all worlds, which is what allows the position to be
    // used unchecked below.
    position = wall_->List().PositionOf(seed);
  }
  wall_->ShowPosition(*position);
}

TAtlasSearch TAtlasWindow::SearchOfPanel(bool sketch) const {
  TAtlasSearch search;
  search.Range = {SeedOf(first_->text()), SeedOf(last_->text())};
  // Equal ends are allowed and search a single page.
  if (search.Range.First > search.Range.Last)
    throw std::runtime_error(
        tr("最初のページが最後のページより大きい").toStdString());
  if (sketch) {
    // A copy of the pad's drawing, fixed for this search: drawing on does not change a search that
    // is running.
    search.Filter.Sketch =
        std::make_shared<const TSketch>(sketch_->Pad()->Sketch());
    search.Nearest = sketch_->Nearest();
    // The number of threads is the search panel's, also for a sketch.
    search.Threads = search_->Threads();
  } else {
    search_->FillIn(search);
  }
  if (search.Rarest) {
    // The census may not be loaded yet, and only a search for the rarest worlds needs it, so
    // others are not held up by it.
    const std::shared_ptr<const TCensus> census = detail_->Census();
    if (!census)
      throw std::runtime_error(
          tr("珍しい順に検索するには世界の統計 (census) が要ります (読み込み中"
             "か、ファイルがありません)")
              .toStdString());
    search.Rarity = std::make_shared<const TRarityCounts>(*census);
  }
  // Checked last, when every field is filled in.
  search.Check();
  return search;
}

// Builds its own search instead of calling SearchOfPanel, so it needs no census: a search for the
// rarest has its text before the statistics are loaded. It runs on every edit, so a half-typed
// number puts its reason where the text would be rather than opening an error box.
void TAtlasWindow::ShowSearchText() {
  TAtlasSearch search;
  try {
    search.Range = {SeedOf(first_->text()), SeedOf(last_->text())};
    search_->FillIn(search);
    search_->ShowSearchText(QString::fromStdString(SearchText(search)));
  } catch (const std::exception& e) {
    search_->ShowSearchText(
        tr("(まだ検索になっていません: %1)").arg(MessageOf(e)));
  }
}

void TAtlasWindow::StartSearch(bool sketch) {
  TAtlasSearch search;
  try {
    // The whole search is made before anything is touched, so a mistake in the panel leaves the
    // wall, the detail and any running search alone.
    search = SearchOfPanel(sketch);
  } catch (const std::exception& e) {
    Fail(MessageOf(e));
    return;
  }
  search.MaxFound = maxFound_;
  detail_->SetCondition(ConditionOf(search.Filter));  // the detail's "why not"
  // Started before UpdateStop, which asks whether the runner is running, and before the wall turns
  // to the results, so that it shows this search's and not the last one's.
  runner_->Start(search);
  UpdateStop();
  source_->Show(TWallSource::Results);
}

// Comes after a stopped search as well as a finished one. An error is shown first, then the status
// and the source are told of the end, so both are brought up to date even after a failure.
void TAtlasWindow::SearchEnded(bool stopped) {
  UpdateStop();
  if (!runner_->Error().isEmpty()) Fail(runner_->Error());
  status_->ShowEnd(stopped);
  source_->SearchEnded();
}

void TAtlasWindow::Fail(const QString& message) {
  ShowErrorBox(this, windowTitle(), message);
}
