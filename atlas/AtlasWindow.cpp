#include "atlas/AtlasWindow.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <algorithm>
#include <climits>
#include <cstring>

#include "atlas/Files.h"
#include "atlas/Thumbnails.h"
#include "atlas/ViewPalette.h"
#include "core/SeedText.h"
#include "picture/Formats.h"
#include "picture/SketchFile.h"
#include "search/Bounds.h"
#include "search/SearchRequest.h"
#include "vorlune/Version.h"
#include "window/Application.h"

namespace {

// A seed typed as in the main window's page box, blanks around it allowed;
// a bad one throws EConvertError, which MessageOf words.
int32_t SeedOf(const QString& text) {
  return StrToSeed(text.trimmed().toStdString());
}

// Seconds as hours and minutes, or minutes and seconds.
QString Duration(double seconds) {
  const auto s = static_cast<qint64>(seconds + 0.5);
  if (s >= 3600)
    return TAtlasWindow::tr("%1 時間 %2 分").arg(s / 3600).arg(s / 60 % 60);
  if (s >= 60) return TAtlasWindow::tr("%1 分 %2 秒").arg(s / 60).arg(s % 60);
  return TAtlasWindow::tr("%1 秒").arg(s);
}

}  // namespace

TAtlasWindow::TAtlasWindow(TFavourites* favourites, QWidget* parent)
    : QMainWindow(parent), favourites_(favourites) {
  setWindowTitle(tr("Vorlune Atlas"));
  thumbnails_ = new TThumbnailCache(this);
  runner_ = new TSearchRunner(this);
  wall_ = new TWorldWall(thumbnails_);
  wall_->SetStarred(
      [this](int32_t seed) { return favourites_->Contains(seed); });
  setCentralWidget(wall_);
  detail_ = new TDetailView(favourites_);
  connect(wall_, &TWorldWall::Selected, detail_, &TDetailView::ShowSeed);
  connect(wall_, &TWorldWall::Selected, this,
          [this](int32_t seed) { goTo_->setText(QString::number(seed)); });
  connect(detail_, &TDetailView::RegionChosen, this, &TAtlasWindow::UseRegion);
  connect(detail_, &TDetailView::CensusRead, this, [this] {
    if (order_.Kind == TListOrder::ByRarity) ShowList(listed_, true);
  });
  compare_ = new TCompareView(this);
  compare_->setWindowFlag(Qt::Window);
  connect(detail_, &TDetailView::CompareAsked, this,
          &TAtlasWindow::CompareWith);
  // With a first world to compare, the next chosen is the second.
  connect(wall_, &TWorldWall::Selected, this, [this](int32_t seed) {
    if (compare_->isVisible() && compare_->First() != seed)
      compare_->SetSecond(seed);
  });
  connect(wall_, &TWorldWall::MenuRequested, this,
          [this](int32_t seed, const QPoint& at) {
            std::unique_ptr<QMenu> menu(MakeWorldMenu(seed));
            menu->exec(at);
          });

  MakeToolBar();
  const auto [leftDock, rightDock] = MakeDocks();
  MakeStatusBar();
  connect(runner_, &TSearchRunner::Progress, this, &TAtlasWindow::ShowProgress);
  connect(runner_, &TSearchRunner::FoundChanged, this, [this] {
    if (source_ == Results) ShowResults();
  });
  connect(runner_, &TSearchRunner::Finished, this, &TAtlasWindow::SearchEnded);
  connect(favourites_, &TFavourites::Changed, this, [this] {
    if (source_ == Favourites)
      ShowList(TWorldList::Of(favourites_->Seeds()), true);
    wall_->viewport()->update();
  });
  connect(favourites_, &TFavourites::SaveFailed, this, &TAtlasWindow::Fail);

  MakeMenus();

  leftDock_ = leftDock;
  rightDock_ = rightDock;
  defaultState_ = saveState();
  DefaultLayout();
  ShowSource(AllWorlds);
  wall_->ShowPosition(int64_t{0} - INT32_MIN);  // page 0
}

TAtlasWindow::~TAtlasWindow() {
  if (sorting_) *sorting_ = true;
}

// The toolbar: what the wall shows, where it is, how large.
void TAtlasWindow::MakeToolBar() {
  auto* bar = addToolBar(tr("表示"));
  bar->setObjectName("view");
  bar->setMovable(false);
  sourceBox_ = new QComboBox;
  sourceBox_->setToolTip(
      tr("壁に並べる世界: すべて、シードリスト、お気に入り、検索結果"));
  sourceBox_->addItems({tr("すべての世界"), tr("シードリスト"),
                        tr("お気に入り"), tr("検索結果")});
  bar->addWidget(sourceBox_);
  orderBox_ = new QComboBox;
  orderBox_->setObjectName("order");
  orderBox_->setToolTip(
      tr("一覧の並び順: 元の順、数値の多い順・少ない順、珍しい順"));
  // Each choice keeps its order's text: the box's one way to an order.
  for (const TListOrder& order : ListOrderChoices())
    orderBox_->addItem(OrderTitle(order),
                       QString::fromStdString(ListOrderText(order)));
  bar->addWidget(orderBox_);
  connect(orderBox_, &QComboBox::activated, this, [this](int index) {
    SetOrder(
        ListOrderOfText(orderBox_->itemData(index).toString().toStdString())
            .value_or(TListOrder{}));
  });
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
  connect(sourceBox_, &QComboBox::activated, this,
          [this](int index) { ShowSource(static_cast<TSource>(index)); });
  connect(go, &QAction::triggered, this, [this] { GoTo(goTo_->text()); });
  connect(goTo_, &QLineEdit::returnPressed, this,
          [this] { GoTo(goTo_->text()); });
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
  connect(sketch_, &TSketchPanel::FindAsked, this,
          [this] { StartSearch(true); });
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
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setMinimumWidth(160);
    return area;
  };
  auto* leftDock = new QDockWidget(tr("探す"));
  leftDock->setObjectName("find");
  leftDock->setWidget(scrolling(left));
  leftDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  addDockWidget(Qt::LeftDockWidgetArea, leftDock);
  auto* rightDock = new QDockWidget(tr("世界"));
  rightDock->setObjectName("world");
  rightDock->setWidget(scrolling(detail_));
  rightDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  addDockWidget(Qt::RightDockWidgetArea, rightDock);

  return {leftDock, rightDock};
}

// The status bar: the search's progress, and its Stop.
void TAtlasWindow::MakeStatusBar() {
  progress_ = new QProgressBar;
  progress_->setRange(0, 1000);
  progress_->setMaximumWidth(240);
  status_ = new QLabel;
  stop_ = new QPushButton(tr("停止"));
  stop_->setObjectName("stop");
  stop_->setEnabled(false);
  statusBar()->addWidget(progress_);
  statusBar()->addWidget(status_, 1);
  statusBar()->addPermanentWidget(stop_);
  connect(stop_, &QPushButton::clicked, this, &TAtlasWindow::StopWork);
  listProgress_ = new QTimer(this);
  listProgress_->setInterval(100);
  connect(listProgress_, &QTimer::timeout, this, [this] {
    if (!listLoad_) return;
    const qint64 bytes = listLoad_->Bytes;
    progress_->setValue(
        static_cast<int>(1000 * std::min<qint64>(bytes, listLoad_->Size) /
                         std::max<qint64>(1, listLoad_->Size)));
    status_->setText(tr("シードリストを読み込み中: %1 / %2 バイト")
                         .arg(QLocale().toString(bytes),
                              QLocale().toString(listLoad_->Size)));
  });
}

QFuture<QString> TAtlasWindow::SaveResults(const QString& path) {
  statusBar()->showMessage(tr("検索結果を保存しています..."));
  // In the wall's order when it shows them.
  std::vector<TFoundWorld> found = runner_->Found();
  if (source_ == Results &&
      wall_->List().Count() == static_cast<int64_t>(found.size()))
    for (size_t i = 0; i < found.size(); ++i)
      found[i] = {wall_->List().SeedAt(static_cast<int64_t>(i)),
                  wall_->List().DistanceAt(static_cast<int64_t>(i))};
  QFuture<QString> saved = SaveInBackground(
      path, [found = std::move(found)] { return FoundCsv(found); });
  WhenDone(this, saved, [this, path](const QString& message) {
    if (!message.isEmpty()) {
      statusBar()->clearMessage();
      Fail(message);
      return;
    }
    statusBar()->showMessage(
        tr("検索結果を \"%1\" に保存しました (シードリストとして開けます)")
            .arg(path),
        8000);
  });
  return saved;
}

namespace {

// The worlds of a list on one picture, each with its seed (and distance)
// and its note.
QImage ContactSheet(const TWorldList& list, const TFavourites& favourites) {
  constexpr int kColumns = 8, kMost = 400, kGap = 8, kCaption = 16;
  constexpr int kCellW = MapWidth * 2 + 2 * kGap;
  constexpr int kCellH = MapHeight * 2 + 2 * kCaption + 2 * kGap;
  const int count = static_cast<int>(std::min<int64_t>(list.Count(), kMost));
  const int columns = std::clamp(count, 1, kColumns);
  QImage sheet(columns * kCellW,
               std::max(1, (count + columns - 1) / columns) * kCellH,
               QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  painter.setPen(Qt::black);
  for (int i = 0; i < count; ++i) {
    const int32_t seed = list.SeedAt(i);
    const int x = i % columns * kCellW + kGap, y = i / columns * kCellH + kGap;
    painter.drawImage(QRect(x, y, MapWidth * 2, MapHeight * 2),
                      InViewColors(MakeThumbnail(seed)));
    QString caption = QString::number(seed);
    if (const auto d = list.DistanceAt(i)) caption += QString(" (%1)").arg(*d);
    painter.drawText(
        QRect(x - kGap / 2, y + MapHeight * 2, kCellW - kGap, kCaption),
        Qt::AlignCenter, caption);
    painter.drawText(QRect(x - kGap / 2, y + MapHeight * 2 + kCaption,
                           kCellW - kGap, kCaption),
                     Qt::AlignCenter, favourites.Note(seed));
  }
  return sheet;
}

}  // namespace

QFuture<QString> TAtlasWindow::SaveContactSheet(const QString& path) {
  const QImage sheet = ContactSheet(wall_->List(), *favourites_);
  return SaveInBackground(path, [sheet] {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    sheet.save(&buffer, "PNG");
    return std::vector<uint8_t>(png.begin(), png.end());
  });
}

void TAtlasWindow::MakeMenus() {
  QMenu* file = menuBar()->addMenu(tr("ファイル(&F)"));
  file->addAction(
      tr("シードリストを開く..."), QKeySequence::Open, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, tr("シードリストを開く"), {},
            tr("シードリスト (*.txt *.csv *.json *.jsonl);;すべてのファイル "
               "(*)"));
        if (!path.isEmpty()) OpenSeedList(path);
      });
  file->addAction(tr("お気に入りを読み込む..."), this, [this] {
    const QString path = QFileDialog::getOpenFileName(
        this, tr("お気に入りを読み込む"), {},
        tr("シードリスト (*.txt);;すべてのファイル (*)"));
    if (path.isEmpty()) return;
    if (const QString message = favourites_->Import(path); !message.isEmpty())
      Fail(message);
  });
  file->addAction(tr("お気に入りを書き出す..."), this, [this] {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("お気に入りを書き出す"), "favourites.txt",
        tr("シードリスト (*.txt)"));
    if (path.isEmpty()) return;
    WhenDone(this, favourites_->Export(path), [this](const QString& message) {
      if (!message.isEmpty()) Fail(message);
    });
  });
  file->addAction(tr("検索結果を CSV で保存..."), this, [this] {
    if (runner_->Found().empty()) {
      statusBar()->showMessage(tr("保存する検索結果がありません"), 5000);
      return;
    }
    const QString path = QFileDialog::getSaveFileName(
        this, tr("検索結果を CSV で保存"), "found.csv",
        tr("CSV (*.csv);;すべてのファイル (*)"));
    if (!path.isEmpty()) SaveResults(path);
  });
  file->addAction(tr("一覧を画像で保存..."), this, [this] {
    if (wall_->List().IsAll() || wall_->List().Count() == 0) {
      statusBar()->showMessage(
          tr("お気に入りや検索結果などの一覧を表示してから保存してください"),
          5000);
      return;
    }
    const QString path = QFileDialog::getSaveFileName(
        this, tr("一覧を画像で保存"), "worlds.png", tr("PNG 画像 (*.png)"));
    if (!path.isEmpty())
      WhenDone(this, SaveContactSheet(path), [this](const QString& message) {
        if (!message.isEmpty()) Fail(message);
      });
  });
  file->addSeparator();
  file->addAction(tr("世界の画像を保存..."), QKeySequence::Save, detail_,
                  &TDetailView::AskToSave);
  file->addSeparator();
  file->addAction(tr("終了"), QKeySequence::Quit, this, &QWidget::close);
  QMenu* view = menuBar()->addMenu(tr("表示(&V)"));
  view->addAction(tr("配置を元に戻す"), this, &TAtlasWindow::DefaultLayout);
  colourBlind_ = view->addAction(tr("色覚に配慮した配色"), this,
                                 &TAtlasWindow::SetColourBlind);
  colourBlind_->setObjectName("colourBlind");
  colourBlind_->setCheckable(true);
  colourBlind_->setToolTip(
      tr("地図を、色覚の型によらず見分けやすい色で表示します (保存する画像は"
         "いつもの色)"));
  view->addAction(tr("2 つの世界を比べる..."), this, [this] {
    if (detail_->Seed()) CompareWith(*detail_->Seed());
  });
  // Keys for the chosen world and the search, wherever the focus is (a
  // text box being edited keeps its own Ctrl+C).
  auto* copySeed = new QAction(this);
  copySeed->setShortcut(QKeySequence::Copy);
  connect(copySeed, &QAction::triggered, detail_, &TDetailView::CopySeed);
  auto* stop = new QAction(this);
  stop->setShortcut(Qt::Key_Escape);
  connect(stop, &QAction::triggered, this, &TAtlasWindow::StopWork);
  addActions({copySeed, stop});
  connect(detail_, &TDetailView::Copied, this, [this](int32_t seed) {
    statusBar()->showMessage(tr("ページ %1 をコピーしました").arg(seed), 3000);
  });
  QMenu* help = menuBar()->addMenu(tr("ヘルプ(&H)"));
  help->addAction(tr("Vorlune Atlas について"), this, [this] {
    QMessageBox::about(this, tr("Vorlune Atlas について"), AboutText());
  });
}

void TAtlasWindow::ShowSource(TSource source) {
  source_ = source;
  sourceBox_->setCurrentIndex(source);
  switch (source) {
    case AllWorlds:
      ShowList(TWorldList::All(), false);
      wall_->ShowPosition(int64_t{0} - INT32_MIN);
      break;
    case ListFile:
      ShowList(TWorldList::Of(listFile_), false);
      break;
    case Favourites:
      ShowList(TWorldList::Of(favourites_->Seeds()), false);
      break;
    case Results:
      wall_->SetList({});
      ShowResults();
      break;
  }
}

void TAtlasWindow::ShowList(TWorldList list, bool keepPlace) {
  if (sorting_) *sorting_ = true;  // a sort of the old list is of no use
  sorting_.reset();
  UpdateStop();
  listed_ = std::move(list);
  orderBox_->setEnabled(!listed_.IsAll());
  // Results are sorted once the search has ended, not at every find.
  if (order_.Kind == TListOrder::Listed || listed_.IsAll() ||
      (source_ == Results && runner_->Running()))
    wall_->SetList(listed_, keepPlace);
  else
    Sort();
}

void TAtlasWindow::SetOrder(const TListOrder& order) {
  order_ = order;
  orderBox_->setCurrentIndex(std::max(
      0, orderBox_->findData(QString::fromStdString(ListOrderText(order)))));
  ShowList(listed_, false);
  if (order.Kind == TListOrder::Listed) emit Sorted();
}

// An order as the box names it.
QString TAtlasWindow::OrderTitle(const TListOrder& order) {
  switch (order.Kind) {
    case TListOrder::Listed:
      return tr("元の順");
    case TListOrder::ByRarity:
      return tr("珍しい順");
    case TListOrder::ByMeasure:
      break;
  }
  return (order.Fewest ? tr("%1の少ない順") : tr("%1の多い順"))
      .arg(MeasureTitle(order.Measure));
}

// The list sorted on threads of its own, then shown from its first world.
void TAtlasWindow::Sort() {
  const std::shared_ptr<const TCensus> census = detail_->Census();
  if (order_.Kind == TListOrder::ByRarity && !census) {
    wall_->SetList(listed_, false);
    statusBar()->showMessage(
        tr("珍しい順に並べるには世界の統計 (census) が要ります (読み込み中か"
           "、ファイルがありません)"),
        8000);
    return;
  }
  auto stop = std::make_shared<std::atomic<bool>>(false);
  auto done = std::make_shared<std::atomic<size_t>>(0);
  sorting_ = stop;
  UpdateStop();
  const QString what = orderBox_->currentText();
  statusBar()->showMessage(
      tr("並べ替えています: %1... (Esc で取り消し)").arg(what));
  auto* ticker = new QTimer(this);
  connect(ticker, &QTimer::timeout, this,
          [this, stop, done, what, count = listed_.Count()] {
            if (*stop) return;
            statusBar()->showMessage(
                tr("並べ替えています: %1... %2 / %3")
                    .arg(what,
                         QLocale().toString(static_cast<qint64>(done->load())),
                         QLocale().toString(count)));
          });
  ticker->start(200);
  const auto threads = static_cast<unsigned>(QThread::idealThreadCount());
  const auto sorted = QtConcurrent::run(
      [list = listed_, order = order_, census, threads, stop, done] {
        return ListOrderOf(list.Seeds(), order, census.get(), threads,
                           [&](size_t n) {
                             *done = n;
                             return !*stop;
                           });
      });
  WhenDone(this, sorted,
           [this, stop, ticker,
            what](std::optional<std::vector<uint32_t>> positions) {
             ticker->deleteLater();
             if (*stop || !positions)
               return;  // another list or order took over
             sorting_.reset();
             UpdateStop();
             wall_->SetList(listed_.Picked(*positions), false);
             if (wall_->List().Count() > 0) wall_->ShowPosition(0);
             statusBar()->showMessage(tr("並べ替えました: %1").arg(what), 5000);
             emit Sorted();
           });
}

// The world first in the comparison; the next chosen on the wall is second.
void TAtlasWindow::CompareWith(int32_t seed) {
  compare_->SetFirst(seed);
  compare_->show();
  compare_->raise();
}

void TAtlasWindow::SetColourBlind(bool on) {
  SetViewPalette(on ? TPalette::ColourBlind : TPalette::Window);
  {
    const QSignalBlocker block(colourBlind_);
    colourBlind_->setChecked(on);
  }
  wall_->viewport()->update();
  detail_->PaletteChanged();
  sketch_->PaletteChanged();
  compare_->Redraw();
}

void TAtlasWindow::ShowResults() {
  std::vector<int32_t> seeds;
  std::vector<int> distances;
  for (const TFoundWorld& w : runner_->Found()) {
    seeds.push_back(w.Seed);
    if (w.Distance) distances.push_back(*w.Distance);
  }
  ShowList(TWorldList::Of(std::move(seeds), std::move(distances)), true);
}

void TAtlasWindow::OpenSeedList(const QString& path) {
  if (listLoad_) listLoad_->Cancel = true;  // one list at a time
  auto load = std::make_shared<TListLoad>();
  load->Size = QFileInfo(path).size();
  listLoad_ = load;
  stop_->setEnabled(true);
  progress_->setValue(0);
  listProgress_->start();
  const auto reading = QtConcurrent::run([path, load] {
    return ReadSeeds(path, [load](int64_t bytes) {
      load->Bytes = bytes;
      return !load->Cancel;
    });
  });
  WhenDone(this, reading, [this, load, path](TSeedListRead read) {
    if (load != listLoad_) return;  // another list took its place
    listLoad_.reset();
    listProgress_->stop();
    UpdateStop();
    if (!read.Seeds) {
      status_->setText(read.Problem.isEmpty()
                           ? tr("シードリストの読み込みを取り消しました")
                           : QString());
      if (!read.Problem.isEmpty()) Fail(read.Problem);
      emit SeedListOpened(false);
      return;
    }
    listFile_ = std::move(*read.Seeds);
    listPath_ = path;
    progress_->setValue(1000);
    status_->setText(
        tr("シードリスト: %1 個のシード")
            .arg(QLocale().toString(static_cast<qint64>(listFile_.size()))));
    ShowSource(ListFile);
    if (seedAfterList_)
      if (const auto p = wall_->List().PositionOf(*seedAfterList_))
        wall_->ShowPosition(*p);
    seedAfterList_.reset();
    emit SeedListOpened(true);
  });
}

void TAtlasWindow::StopWork() {
  if (listLoad_) listLoad_->Cancel = true;
  runner_->Stop();
  if (sorting_) {  // the list as it stands, in its own order
    *sorting_ = true;
    sorting_.reset();
    order_ = {};
    orderBox_->setCurrentIndex(0);
    wall_->SetList(listed_, false);
    statusBar()->showMessage(tr("並べ替えを取り消しました"), 5000);
    UpdateStop();
  }
}

void TAtlasWindow::UpdateStop() {
  stop_->setEnabled(runner_->Running() || listLoad_ || sorting_);
}

QString TAtlasWindow::StatusText() const { return status_->text(); }

QSize TAtlasWindow::ScreenRoom() const {
  // The frame (the title bar above all) is not known before the window is
  // shown: room is kept for it.
  return screen()->availableGeometry().size() - QSize(16, 48);
}

void TAtlasWindow::DefaultLayout() {
  restoreState(defaultState_);
  // At most the screen it opens on, frame and all; the wall keeps the
  // larger part, but the detail shows its 1x map whole when there is room.
  resize(QSize(1600, 960).boundedTo(ScreenRoom()));
  const int w = width();
  // The search panel as wide as its buttons and fields need, the wall
  // the rest; on a small screen (or a large scale) each a share, so that
  // the wall keeps columns of worlds and the panels scroll instead.
  const bool small = w < 1200;
  const int left =
      small ? w * 31 / 100 : std::min(470, std::max(380, w * 26 / 100));
  const int detail = small ? w * 29 / 100
                           : std::max(std::min(PictureWidth + 64, w * 40 / 100),
                                      std::min(600, w * 34 / 100));
  resizeDocks({leftDock_, rightDock_}, {left, detail}, Qt::Horizontal);
}

void TAtlasWindow::FitTheScreen() {
  const QRect room = screen()->availableGeometry();
  const QSize size = this->size().boundedTo(ScreenRoom());
  if (size != this->size()) resize(size);
  QPoint at = pos();
  at.setX(std::clamp(at.x(), room.left(),
                     std::max(room.left(), room.right() - size.width())));
  at.setY(std::clamp(at.y(), room.top(),
                     std::max(room.top(), room.bottom() - size.height())));
  if (at != pos()) move(at);
}

void TAtlasWindow::UseRegion(const TRegion& region) {
  const auto [row, text] = search_->UseRegion(region);
  statusBar()->showMessage(tr("条件 %1 の領域: %2").arg(row).arg(text), 3000);
}

QString TAtlasWindow::AboutText() const {
  return tr("<h3>Vorlune Atlas %1</h3>"
            "<p>シードで決まる 2<sup>32</sup> の世界を眺め、探すための窓です。"
            "同じページはどの機械でも同じ世界になります。</p>"
            "<p>お気に入り: %2<br>設定: %3</p>"
            "<p>Qt %4</p>")
      .arg(
          QString::fromUtf8(VORLUNE_VERSION),
          TFavourites::DefaultPath().toHtmlEscaped(),
          (QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           "/settings.ini")
              .toHtmlEscaped(),
          qVersion());
}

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
    ShowSource(AllWorlds);
    position = wall_->List().PositionOf(seed);
  }
  wall_->ShowPosition(*position);
}

TAtlasSearch TAtlasWindow::SearchOfPanel(bool sketch) const {
  TAtlasSearch search;
  search.Range = {SeedOf(first_->text()), SeedOf(last_->text())};
  if (search.Range.First > search.Range.Last)
    throw std::runtime_error(
        tr("最初のページが最後のページより大きい").toStdString());
  if (sketch) {
    search.Filter.Sketch =
        std::make_shared<const TSketch>(sketch_->Pad()->Sketch());
    search.Nearest = sketch_->Nearest();
    search.Threads = search_->Threads();
  } else {
    search_->FillIn(search);
  }
  search.Check();
  return search;
}

void TAtlasWindow::StartSearch(bool sketch) {
  TAtlasSearch search;
  try {
    search = SearchOfPanel(sketch);
  } catch (const std::exception& e) {
    Fail(MessageOf(e));
    return;
  }
  search.MaxFound = maxFound_;
  runner_->Start(search);
  stop_->setEnabled(true);
  ShowSource(Results);
}

// A search for the top: what the K-th kept has, the bar a world must beat.
QString TAtlasWindow::KthText() const {
  const auto kth = runner_->Kth();
  if (!kth) return {};
  const TAtlasSearch& search = runner_->Search();
  const QLocale locale;
  return tr(" · %1 位の%2: %3")
      .arg(locale.toString(static_cast<qint64>(*search.Top)),
           MeasureTitle(search.By), locale.toString(*kth));
}

void TAtlasWindow::ShowProgress(qint64 searched, qint64 total,
                                double perSecond) {
  progress_->setValue(
      static_cast<int>(1000 * searched / std::max<qint64>(1, total)));
  const double left = (total - searched) / std::max(1.0, perSecond);
  const QLocale locale;
  QString text =
      tr("%1 / %2 を検索 · %3 個見つかりました · 毎秒 %4 シード · 残り %5")
          .arg(locale.toString(searched), locale.toString(total),
               locale.toString(static_cast<qint64>(runner_->Found().size())),
               locale.toString(static_cast<qint64>(perSecond)), Duration(left));
  status_->setText(text + KthText());
}

void TAtlasWindow::SearchEnded(bool stopped) {
  UpdateStop();
  if (!runner_->Error().isEmpty()) Fail(runner_->Error());
  const QLocale locale;
  const QString found =
      locale.toString(static_cast<qint64>(runner_->Found().size()));
  if (runner_->Full())
    status_->setText(tr("上限の %1 個に達したので止めました (%2 / %3 を検索)")
                         .arg(found, locale.toString(runner_->Searched()),
                              locale.toString(runner_->Total())));
  else if (stopped)
    status_->setText(tr("停止しました: %1 個見つかりました").arg(found));
  else
    status_->setText(tr("完了: %1 個見つかりました").arg(found));
  status_->setText(status_->text() + KthText());
  // The best (first) result chosen; or the results sorted, then the first.
  if (source_ == Results && order_.Kind != TListOrder::Listed)
    ShowResults();
  else if (source_ == Results && !runner_->Found().empty())
    wall_->ShowPosition(0);
}

void TAtlasWindow::Fail(const QString& message) {
  QMessageBox box(QMessageBox::Critical, windowTitle(), message,
                  QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}
