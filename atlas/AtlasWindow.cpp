#include "atlas/AtlasWindow.h"

#include <QAction>
#include <QApplication>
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
  connect(wall_, &TWorldWall::MenuRequested, this,
          [this](int32_t seed, const QPoint& at) {
            std::unique_ptr<QMenu> menu(MakeWorldMenu(seed));
            menu->exec(at);
          });

  // The toolbar: what the wall shows, where it is, how large.
  auto* bar = addToolBar(tr("表示"));
  bar->setObjectName("view");
  bar->setMovable(false);
  sourceBox_ = new QComboBox;
  sourceBox_->setToolTip(
      tr("壁に並べる世界: すべて、シードリスト、お気に入り、検索結果"));
  sourceBox_->addItems({tr("すべての世界"), tr("シードリスト"),
                        tr("お気に入り"), tr("検索結果")});
  bar->addWidget(sourceBox_);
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

  // The left: the range both searches cover, then search and sketch.
  first_ = new QLineEdit("0");
  first_->setObjectName("first");
  last_ = new QLineEdit("999999");
  last_->setObjectName("last");
  auto* range = new QFormLayout;
  range->addRow(tr("最初のページ"), first_);
  range->addRow(tr("最後のページ"), last_);
  auto* tabs = new QTabWidget;
  tabs->addTab(MakeSearchPanel(), tr("検索"));
  tabs->addTab(MakeSketchPanel(), tr("スケッチ"));
  auto* left = new QWidget;
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->addLayout(range);
  leftLayout->addWidget(tabs);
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

  // The status bar: the search's progress, and its Stop.
  progress_ = new QProgressBar;
  progress_->setRange(0, 1000);
  progress_->setMaximumWidth(240);
  status_ = new QLabel;
  stop_ = new QPushButton(tr("停止"));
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
  connect(runner_, &TSearchRunner::Progress, this, &TAtlasWindow::ShowProgress);
  connect(runner_, &TSearchRunner::FoundChanged, this, [this] {
    if (source_ == Results) ShowResults();
  });
  connect(runner_, &TSearchRunner::Finished, this, &TAtlasWindow::SearchEnded);
  connect(favourites_, &TFavourites::Changed, this, [this] {
    if (source_ == Favourites)
      wall_->SetList(TWorldList::Of(favourites_->Seeds()), true);
    wall_->viewport()->update();
  });
  connect(favourites_, &TFavourites::SaveFailed, this, &TAtlasWindow::Fail);

  // The menu.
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
    favourites_->Export(path).then(this, [this](const QString& message) {
      if (!message.isEmpty()) Fail(message);
    });
  });
  file->addSeparator();
  file->addAction(tr("世界の画像を保存..."), QKeySequence::Save, detail_,
                  &TDetailView::AskToSave);
  file->addSeparator();
  file->addAction(tr("終了"), QKeySequence::Quit, this, &QWidget::close);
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

  // At most the screen it opens on; the wall keeps the larger part.
  resize(QSize(1600, 900).boundedTo(screen()->availableGeometry().size()));
  resizeDocks(
      {leftDock, rightDock},
      {std::min(470, width() * 28 / 100), std::min(600, width() * 34 / 100)},
      Qt::Horizontal);
  ShowSource(AllWorlds);
  wall_->ShowPosition(int64_t{0} - INT32_MIN);  // page 0
}

QWidget* TAtlasWindow::MakeSearchPanel() {
  auto* panel = new QWidget;
  bounds_ = new QTableWidget(0, 4);
  bounds_->setHorizontalHeaderLabels(
      {tr("尺度"), tr("最小"), tr("最大"), tr("領域 X0..X1,Y0..Y1")});
  bounds_->verticalHeader()->hide();
  bounds_->horizontalHeader()->setStretchLastSection(true);
  auto* add = new QPushButton(tr("条件を追加"));
  add->setToolTip(
      tr("尺度の範囲の条件を加えます。すべての条件を満たす世界を探します"));
  auto* remove = new QPushButton(tr("条件を削除"));
  remove->setToolTip(tr("選んだ条件 (なければ最後の条件) を消します"));
  connect(add, &QPushButton::clicked, this, &TAtlasWindow::AddBoundRow);
  connect(remove, &QPushButton::clicked, this, [this] {
    bounds_->removeRow(bounds_->currentRow() >= 0 ? bounds_->currentRow()
                                                  : bounds_->rowCount() - 1);
  });
  like_ = new QLineEdit;
  like_->setToolTip(tr("このページの世界に似た世界を探します (空: 使わない)"));
  like_->setPlaceholderText(tr("なし"));
  within_ = new QSpinBox;
  within_->setToolTip(tr("似ている世界とみなす、違うセルの数の上限"));
  within_->setRange(0, MapWidth * MapHeight);
  within_->setValue(2700);
  threads_ = new QSpinBox;
  threads_->setToolTip(tr("検索に使うスレッドの数"));
  threads_->setRange(1, std::max(1, QThread::idealThreadCount()));
  threads_->setValue(threads_->maximum());
  auto* start = new QPushButton(tr("検索"));
  start->setToolTip(tr("範囲のページを条件で検索します (Esc で停止)"));
  start->setDefault(true);
  connect(start, &QPushButton::clicked, this, [this] { StartSearch(false); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(remove);
  auto* form = new QFormLayout;
  form->addRow(tr("似ている世界のページ"), like_);
  form->addRow(tr("違うセルの数の上限"), within_);
  form->addRow(tr("スレッド数"), threads_);
  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(new QLabel(tr("条件 (すべて満たす世界を探します)")));
  layout->addWidget(bounds_);
  layout->addLayout(buttons);
  layout->addLayout(form);
  layout->addWidget(start);
  AddBoundRow();
  return panel;
}

void TAtlasWindow::AddBoundRow() {
  const int row = bounds_->rowCount();
  bounds_->insertRow(row);
  auto* measure = new QComboBox;
  for (int m = 0; m < MeasureCount; ++m) measure->addItem(MeasureTitle(m), m);
  auto* low = new QSpinBox;
  low->setRange(0, MapWidth * MapHeight);
  auto* high = new QSpinBox;
  high->setRange(0, MapWidth * MapHeight);
  high->setValue(high->maximum());
  if (row == 0) {  // an example that finds something at once
    measure->setCurrentIndex(tcSea);
    high->setValue(3800);
  }
  bounds_->setCellWidget(row, 0, measure);
  bounds_->setCellWidget(row, 1, low);
  bounds_->setCellWidget(row, 2, high);
  bounds_->setItem(row, 3, new QTableWidgetItem("0..95,0..63"));
}

QWidget* TAtlasWindow::MakeSketchPanel() {
  auto* panel = new QWidget;
  pad_ = new TSketchPad;
  auto* inks = new QButtonGroup(panel);
  auto* palette = new QGridLayout;
  const struct {
    uint8_t ink;
    QColor color;
    QString name;
  } kInks[] = {
      {tcSea, {}, MeasureTitle(tcSea)},
      {tcPlain, {}, MeasureTitle(tcPlain)},
      {tcForest, {}, MeasureTitle(tcForest)},
      {tcMountain, {}, MeasureTitle(tcMountain)},
      {tcIce, {}, MeasureTitle(tcIce)},
      {tcDesert, {}, MeasureTitle(tcDesert)},
      {TSketch::AnyLand, QColor(kAnyLandGrey, kAnyLandGrey, kAnyLandGrey),
       tr("陸地")},
      {TSketch::DontCare, QColor(30, 30, 30), tr("問わない")},
  };
  int i = 0;
  for (const auto& k : kInks) {
    QColor color = k.color;
    if (k.ink < TerrainClassCount) {
      const TColor c = TerrainColors[k.ink];
      color = QColor(c.R, c.G, c.B);
    }
    auto* button = new QToolButton;
    button->setIcon(Swatch(color));
    button->setText(k.name);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCheckable(true);
    button->setChecked(k.ink == tcPlain);
    inks->addButton(button, k.ink);
    palette->addWidget(button, i / 4, i % 4);
    ++i;
  }
  pad_->SetInk(tcPlain);
  connect(inks, &QButtonGroup::idClicked, this,
          [this](int ink) { pad_->SetInk(static_cast<uint8_t>(ink)); });
  auto* pen = new QComboBox;
  pen->setToolTip(tr("ペンの太さ (セル)"));
  for (const int size : {1, 3, 5, 9, 15})
    pen->addItem(tr("ペン %1").arg(size), size);
  pen->setCurrentIndex(2);
  pad_->SetPenSize(5);
  connect(pen, &QComboBox::currentIndexChanged, this,
          [this, pen] { pad_->SetPenSize(pen->currentData().toInt()); });
  auto* fill = new QPushButton(tr("塗りつぶし"));
  fill->setToolTip(tr("押した所と同じ色のつながった部分を塗ります"));
  fill->setCheckable(true);
  connect(fill, &QPushButton::toggled, pad_, &TSketchPad::SetFill);
  auto* clear = new QPushButton(tr("消去"));
  clear->setToolTip(
      tr("スケッチをすべて「問わない」に戻します (元に戻せます)"));
  connect(clear, &QPushButton::clicked, pad_, &TSketchPad::Clear);
  // Undo and redo of strokes, fills, clearing and loading, by button and
  // by the usual keys (a text box being edited keeps its own).
  auto* undo = new QToolButton;
  undo->setText(tr("元に戻す"));
  undo->setToolTip(tr("元に戻す (Ctrl+Z)"));
  auto* redo = new QToolButton;
  redo->setText(tr("やり直す"));
  redo->setToolTip(tr("やり直す (Ctrl+Shift+Z)"));
  auto* undoAction = new QAction(this);
  undoAction->setShortcut(QKeySequence::Undo);
  auto* redoAction = new QAction(this);
  redoAction->setShortcut(QKeySequence::Redo);
  addAction(undoAction);
  addAction(redoAction);
  connect(undo, &QToolButton::clicked, pad_, &TSketchPad::Undo);
  connect(redo, &QToolButton::clicked, pad_, &TSketchPad::Redo);
  connect(undoAction, &QAction::triggered, pad_, &TSketchPad::Undo);
  connect(redoAction, &QAction::triggered, pad_, &TSketchPad::Redo);
  const auto enable = [this, undo, redo] {
    undo->setEnabled(pad_->CanUndo());
    redo->setEnabled(pad_->CanRedo());
  };
  connect(pad_, &TSketchPad::Changed, this, enable);
  enable();
  auto* load = new QPushButton(tr("読み込む..."));
  load->setToolTip(tr("PNG・BMP・PPM の画像からスケッチを読み込みます"));
  connect(load, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(
        this, tr("スケッチを読み込む"), {},
        tr("画像 (*.png *.bmp *.ppm);;すべてのファイル (*)"));
    if (path.isEmpty()) return;
    try {
      pad_->SetSketch(ReadSketch(QFile::encodeName(path).toStdString()));
    } catch (const std::exception& e) {
      Fail(MessageOf(e));
    }
  });
  auto* save = new QPushButton(tr("保存..."));
  save->setToolTip(tr("スケッチを PNG で保存します"));
  connect(save, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("スケッチを保存"), "sketch.png", tr("PNG 画像 (*.png)"));
    if (path.isEmpty()) return;
    SaveInBackground(path, [sketch = pad_->Sketch()] {
      return EncodePng(SketchPicture(sketch));
    }).then(this, [this](const QString& message) {
      if (!message.isEmpty()) Fail(message);
    });
  });
  nearest_ = new QSpinBox;
  nearest_->setToolTip(tr("見つける世界の数"));
  nearest_->setRange(1, static_cast<int>(kMaxNearest));
  nearest_->setValue(24);
  auto* find = new QPushButton(tr("最も近い世界を探す"));
  find->setToolTip(tr("範囲の中でスケッチに最も近い世界を探します"));
  connect(find, &QPushButton::clicked, this, [this] { StartSearch(true); });

  auto* tools = new QGridLayout;  // two rows: the dock stays narrow
  tools->addWidget(pen, 0, 0);
  tools->addWidget(fill, 0, 1);
  tools->addWidget(clear, 0, 2);
  auto* history = new QHBoxLayout;
  history->addWidget(undo);
  history->addWidget(redo);
  tools->addLayout(history, 1, 0);
  tools->addWidget(load, 1, 1);
  tools->addWidget(save, 1, 2);
  auto* finding = new QHBoxLayout;
  finding->addWidget(new QLabel(tr("件数")));
  finding->addWidget(nearest_);
  finding->addWidget(find, 1);
  auto* layout = new QVBoxLayout(panel);
  layout->addLayout(palette);
  layout->addLayout(tools);
  layout->addWidget(pad_);
  layout->addLayout(finding);
  layout->addStretch();
  return panel;
}

void TAtlasWindow::ShowSource(TSource source) {
  source_ = source;
  sourceBox_->setCurrentIndex(source);
  switch (source) {
    case AllWorlds:
      wall_->SetList(TWorldList::All());
      wall_->ShowPosition(int64_t{0} - INT32_MIN);
      break;
    case ListFile:
      wall_->SetList(TWorldList::Of(listFile_));
      break;
    case Favourites:
      wall_->SetList(TWorldList::Of(favourites_->Seeds()));
      break;
    case Results:
      wall_->SetList({});
      ShowResults();
      break;
  }
}

void TAtlasWindow::ShowResults() {
  std::vector<int32_t> seeds;
  std::vector<int> distances;
  for (const TFoundWorld& w : runner_->Found()) {
    seeds.push_back(w.Seed);
    if (w.Distance) distances.push_back(*w.Distance);
  }
  wall_->SetList(TWorldList::Of(std::move(seeds), std::move(distances)), true);
}

void TAtlasWindow::OpenSeedList(const QString& path) {
  if (listLoad_) listLoad_->Cancel = true;  // one list at a time
  auto load = std::make_shared<TListLoad>();
  load->Size = QFileInfo(path).size();
  listLoad_ = load;
  stop_->setEnabled(true);
  progress_->setValue(0);
  listProgress_->start();
  QtConcurrent::run([path, load] {
    return ReadSeeds(path, [load](int64_t bytes) {
      load->Bytes = bytes;
      return !load->Cancel;
    });
  }).then(this, [this, load, path](TSeedListRead read) {
    if (load != listLoad_) return;  // another list took its place
    listLoad_.reset();
    listProgress_->stop();
    stop_->setEnabled(runner_->Running());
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
}

QString TAtlasWindow::StatusText() const { return status_->text(); }

QMenu* TAtlasWindow::MakeWorldMenu(int32_t seed) {
  auto* menu = new QMenu(this);
  menu->addAction(tr("ページ %1 をコピー").arg(seed), this, [this, seed] {
    QApplication::clipboard()->setText(QString::number(seed));
    statusBar()->showMessage(tr("ページ %1 をコピーしました").arg(seed), 3000);
  });
  QAction* star = menu->addAction(tr("お気に入り"), this, [this, seed] {
    favourites_->Set(seed, !favourites_->Contains(seed));
  });
  star->setCheckable(true);
  star->setChecked(favourites_->Contains(seed));
  menu->addAction(tr("画像を保存..."), this, [this, seed] {
    if (detail_->Seed() != seed) detail_->ShowSeed(seed);
    detail_->AskToSave();
  });
  menu->addAction(tr("メインウィンドウで開く"), this,
                  [this, seed] { OpenInMainWindow(seed); });
  menu->addAction(tr("この世界に似た世界を探す"), this, [this, seed] {
    like_->setText(QString::number(seed));
    findChild<QTabWidget*>()->setCurrentIndex(0);
    StartSearch(false);
  });
  return menu;
}

void TAtlasWindow::OpenInMainWindow(int32_t seed) {
  // Beside this program (installed, or in the build's ui/ folder), else on
  // the PATH; the seed goes as an argument, never through a shell.
  const QDir here(QCoreApplication::applicationDirPath());
  QString program;
  for (const QString& candidate :
       {here.filePath("vorlune"), here.filePath("../ui/vorlune")})
    if (QFileInfo(candidate).isExecutable()) {
      program = candidate;
      break;
    }
  if (program.isEmpty()) program = QStandardPaths::findExecutable("vorlune");
  if (program.isEmpty() ||
      !QProcess::startDetached(program, {QString::number(seed)}))
    Fail(tr("メインウィンドウ (vorlune) を起動できません"));
}

void TAtlasWindow::UseRegion(const TRegion& region) {
  int row = bounds_->currentRow();
  if (row < 0) row = bounds_->rowCount() - 1;
  if (row < 0) {
    AddBoundRow();
    row = 0;
  }
  bounds_->item(row, 3)->setText(QString("%1..%2,%3..%4")
                                     .arg(region.X0)
                                     .arg(region.X1)
                                     .arg(region.Y0)
                                     .arg(region.Y1));
  statusBar()->showMessage(
      tr("条件 %1 の領域: %2").arg(row + 1).arg(bounds_->item(row, 3)->text()),
      3000);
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

void TAtlasWindow::SaveSettings(QSettings& settings) const {
  settings.setValue("window/geometry", saveGeometry());
  settings.setValue("window/state", saveState());
  settings.setValue("wall/zoom", zoom_->currentIndex());
  // Search results are not kept: the wall opens on all worlds there.
  settings.setValue("wall/source", source_ == Results ? AllWorlds : source_);
  settings.setValue("wall/list", listPath_);
  const int64_t place =
      wall_->SelectedPosition().value_or(wall_->FirstVisible());
  if (place < wall_->List().Count())
    settings.setValue("wall/seed", wall_->List().SeedAt(place));
  settings.setValue("search/first", first_->text());
  settings.setValue("search/last", last_->text());
  settings.setValue("search/like", like_->text());
  settings.setValue("search/within", within_->value());
  settings.setValue("search/threads", threads_->value());
  settings.setValue("search/nearest", nearest_->value());
  settings.beginWriteArray("search/conditions", bounds_->rowCount());
  for (int row = 0; row < bounds_->rowCount(); ++row) {
    settings.setArrayIndex(row);
    settings.setValue(
        "measure",
        static_cast<QComboBox*>(bounds_->cellWidget(row, 0))->currentData());
    settings.setValue(
        "min", static_cast<QSpinBox*>(bounds_->cellWidget(row, 1))->value());
    settings.setValue(
        "max", static_cast<QSpinBox*>(bounds_->cellWidget(row, 2))->value());
    settings.setValue("region", bounds_->item(row, 3)->text());
  }
  settings.endArray();
  const TSketch& sketch = pad_->Sketch();
  settings.setValue("sketch/cells",
                    QByteArray(reinterpret_cast<const char*>(sketch.Cell),
                               sizeof sketch.Cell));
}

void TAtlasWindow::RestoreSettings(QSettings& settings) {
  if (settings.contains("window/geometry"))
    restoreGeometry(settings.value("window/geometry").toByteArray());
  if (settings.contains("window/state"))
    restoreState(settings.value("window/state").toByteArray());
  zoom_->setCurrentIndex(
      std::clamp(settings.value("wall/zoom", 0).toInt(), 0, 2));
  const auto text = [&](const char* key, QLineEdit* edit) {
    if (settings.contains(key)) edit->setText(settings.value(key).toString());
  };
  const auto number = [&](const char* key, QSpinBox* box) {
    if (settings.contains(key)) box->setValue(settings.value(key).toInt());
  };
  text("search/first", first_);
  text("search/last", last_);
  text("search/like", like_);
  number("search/within", within_);
  number("search/threads", threads_);
  number("search/nearest", nearest_);
  if (settings.contains("search/conditions/size")) {
    const int rows = settings.beginReadArray("search/conditions");
    bounds_->setRowCount(0);
    for (int row = 0; row < rows; ++row) {
      settings.setArrayIndex(row);
      AddBoundRow();
      auto* measure = static_cast<QComboBox*>(bounds_->cellWidget(row, 0));
      measure->setCurrentIndex(
          std::max(0, measure->findData(settings.value("measure").toInt())));
      static_cast<QSpinBox*>(bounds_->cellWidget(row, 1))
          ->setValue(settings.value("min").toInt());
      static_cast<QSpinBox*>(bounds_->cellWidget(row, 2))
          ->setValue(settings.value("max").toInt());
      bounds_->item(row, 3)->setText(settings.value("region").toString());
    }
    settings.endArray();
  }
  const QByteArray cells = settings.value("sketch/cells").toByteArray();
  if (cells.size() == static_cast<qsizetype>(sizeof(TSketch::Cell))) {
    TSketch sketch;
    std::memcpy(sketch.Cell, cells.constData(), sizeof sketch.Cell);
    bool valid = true;  // a damaged file gives no strange inks
    for (const auto& column : sketch.Cell)
      for (const uint8_t cell : column)
        valid &= cell < TerrainClassCount || cell == TSketch::AnyLand ||
                 cell == TSketch::DontCare;
    if (valid) pad_->SetSketch(sketch);
  }
  const std::optional<int32_t> seed =
      settings.contains("wall/seed")
          ? std::optional<int32_t>(settings.value("wall/seed").toInt())
          : std::nullopt;
  const auto source = static_cast<TSource>(
      std::clamp(settings.value("wall/source", 0).toInt(), 0, 2));
  const QString list = settings.value("wall/list").toString();
  if (source == ListFile && !list.isEmpty()) {
    seedAfterList_ = seed;
    OpenSeedList(list);
    return;
  }
  ShowSource(source);
  if (seed)
    if (const auto p = wall_->List().PositionOf(*seed)) wall_->ShowPosition(*p);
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
  search.Threads = threads_->value();
  if (sketch) {
    search.Filter.Sketch = std::make_shared<const TSketch>(pad_->Sketch());
    search.Nearest = nearest_->value();
    search.Check();
    return search;
  }
  for (int row = 0; row < bounds_->rowCount(); ++row) {
    const auto* measure = static_cast<QComboBox*>(bounds_->cellWidget(row, 0));
    const auto* low = static_cast<QSpinBox*>(bounds_->cellWidget(row, 1));
    const auto* high = static_cast<QSpinBox*>(bounds_->cellWidget(row, 2));
    const QString region = bounds_->item(row, 3)->text().trimmed();
    const int index = measure->currentData().toInt();
    const std::optional<TRegion> cells =
        region.isEmpty() ? TRegion{} : RegionOf(region.toStdString());
    if (!cells)
      throw std::runtime_error(
          tr("条件 %1: 領域 \"%2\" は X0..X1,Y0..Y1 の形ではありません "
             "(0 ≤ X0 ≤ X1 ≤ 95, 0 ≤ Y0 ≤ Y1 ≤ 63、両端のセルを含む)")
              .arg(row + 1)
              .arg(region)
              .toStdString());
    if (low->value() > high->value())
      throw std::runtime_error(tr("条件 %1: 最小 %2 が最大 %3 より大きいので、"
                                  "どの世界も当てはまりません")
                                   .arg(row + 1)
                                   .arg(low->value())
                                   .arg(high->value())
                                   .toStdString());
    AddBound(TBoundSide::Min, index, *cells, low->value(), search.Filter);
    AddBound(TBoundSide::Max, index, *cells, high->value(), search.Filter);
  }
  if (!like_->text().trimmed().isEmpty()) {
    search.Filter.LikeSeed = SeedOf(like_->text());
    search.Within = within_->value();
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

void TAtlasWindow::ShowProgress(qint64 searched, qint64 total,
                                double perSecond) {
  progress_->setValue(
      static_cast<int>(1000 * searched / std::max<qint64>(1, total)));
  const double left = (total - searched) / std::max(1.0, perSecond);
  const QLocale locale;
  status_->setText(
      tr("%1 / %2 を検索 · %3 個見つかりました · 毎秒 %4 シード · 残り %5")
          .arg(locale.toString(searched), locale.toString(total),
               locale.toString(static_cast<qint64>(runner_->Found().size())),
               locale.toString(static_cast<qint64>(perSecond)),
               Duration(left)));
}

void TAtlasWindow::SearchEnded(bool stopped) {
  stop_->setEnabled(listLoad_ != nullptr);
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
  // The best (first) result chosen.
  if (source_ == Results && !runner_->Found().empty()) wall_->ShowPosition(0);
}

void TAtlasWindow::Fail(const QString& message) {
  QMessageBox box(QMessageBox::Critical, windowTitle(), message,
                  QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}
