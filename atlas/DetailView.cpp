/*
 * Shows one world at a time and lets the user copy, star, annotate, save, export or compare it.
 * ShowSeed has a worker thread build the map, its pictures and its stats, and the result comes
 * back to the view, which keeps it and fills the title, map and legend through Show. The census is
 * read in the background too, so rarity and histograms appear once both it and a world are there.
 * Mouse events of the map label pass through eventFilter, which turns pixels into cells for the
 * read-out and for dragging out a region.
 */
#include "atlas/DetailView.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRubberBand>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <climits>
#include <cmath>

#include "atlas/ExportMenu.h"
#include "atlas/Favourites.h"
#include "atlas/ViewPalette.h"
#include "core/Shape.h"
#include "picture/Bmp.h"
#include "picture/Formats.h"
#include "picture/Relief.h"
#include "window/Application.h"
#include "window/Files.h"
#include "window/ImageCanvas.h"

namespace {

// The map of a seed with its stats and shape.
struct TWorld {
  TMapStats Stats;
  QImage Picture;  // as the main window draws it, in the view's palette
  QImage Relief;   // its heights, shaded
  QImage Cells;    // a pixel a cell, indexed by class
  // Kept beyond the drawing, since the read-out of heights and aridity and the check against the
  // search's condition both need the fields, not just the pictures.
  std::shared_ptr<const TGenMap> Map;
};

// Runs on a worker thread, so it takes all it needs as arguments and touches no widget. It returns
// QImage and not QPixmap, which belongs to the GUI thread.
TWorld MakeWorld(int32_t seed, TPalette palette) {
  auto map = std::make_shared<TGenMap>();
  map->GenerateAnew(seed);
  // The map must be generated before this line, which already derives stats and cells from it. The
  // two empty images and the shape are filled in below.
  TWorld world{MapStatsOf(*map, seed), {}, {}, CellImageOf(*map), map};
  world.Stats.Shape = ShapeOfTerrain(*map);
  world.Picture = ImageOf(MapPicture(*map, 1, true, palette));
  world.Relief = ImageOf(ReliefPicture(*map));
  return world;
}

}  // namespace

// The view keeps a plain pointer to the favourites and uses it without a check, so they have to
// outlive the view.
TDetailView::TDetailView(TFavourites* favourites, QWidget* parent)
    : QWidget(parent), favourites_(favourites) {
  title_ = new QLabel(tr("世界を選んでください"));
  QFont big = title_->font();
  big.setPointSizeF(big.pointSizeF() * 1.4);
  big.setBold(true);
  title_->setFont(big);
  rarity_ = new QLabel;
  rarity_->setWordWrap(true);
  why_ = new QLabel;
  why_->setObjectName("why");
  why_->setWordWrap(true);
  why_->hide();
  map_ = new QLabel;
  map_->setObjectName("map");
  // Top left, so that the label's pixel (0, 0) is also the picture's: CellAt converts pointer
  // positions without any offset.
  map_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  map_->setToolTip(tr("ドラッグで領域を選ぶと、検索の条件に入ります"));
  map_->installEventFilter(this);
  map_->setMouseTracking(true);  // the cell under the pointer, read out
  cell_ = new QLabel;
  cell_->setObjectName("cell");
  cell_->setToolTip(tr("ポインターの下のセル: 領域の条件を書くときに"));
  auto* mapArea = new QScrollArea;
  mapArea->setWidget(map_);
  mapArea->setWidgetResizable(true);
  // The whole map at 1x where the panel is wide enough; in a narrower one
  // the map scrolls in its own area, and the lines above and below it
  // keep to the panel's width.
  mapArea->setMinimumSize(PictureWidth / 3, PictureHeight + 24);
  scale_ = new QComboBox;
  scale_->addItems({"1×", "2×", "3×"});
  view_ = new QComboBox;
  view_->setObjectName("view");
  view_->addItems({tr("地図"), tr("起伏")});
  view_->setToolTip(tr("地図か、高さの起伏 (陰影付き) か"));
  star_ = new QPushButton(tr("☆ お気に入り"));
  star_->setCheckable(true);
  copy_ = new QPushButton(tr("シードをコピー"));
  copy_->setToolTip(tr("ページ番号をクリップボードへ (Ctrl+C)"));
  save_ = new QPushButton(tr("保存..."));
  save_->setToolTip(tr("地図を PNG か BMP で保存します (Ctrl+S)"));
  export_ = new QPushButton(tr("書き出す"));
  export_->setObjectName("export");
  export_->setToolTip(
      tr("ほかのプログラム向けに書き出します: ハイトマップ、SVG、データ、"
         "Tiled、3D の地形 (vorlune-cli export と同じファイル)"));
  // The menu asks for the seed when an entry is chosen, so it is built once here and still exports
  // whichever world is current then.
  export_->setMenu(MakeExportMenu(
      this, [this] { return seed_; },
      [this](const QString& message) {
        ShowErrorBox(this, QApplication::applicationDisplayName(), message);
      }));
  compare_ = new QPushButton(tr("比べる..."));
  compare_->setObjectName("compare");
  compare_->setToolTip(
      tr("この世界を、次に選ぶ世界と並べて比べます (違うセルを重ねて表示)"));
  scale_->setToolTip(tr("地図の拡大率"));
  star_->setToolTip(tr("お気に入りに入れる・外す"));
  // Nothing here has a world to act on yet; Show enables them.
  for (QWidget* w : Buttons()) w->setEnabled(false);

  legend_ = new QTableWidget(MeasureCount, 4);
  legend_->setObjectName("legend");
  legend_->setHorizontalHeaderLabels(
      {tr("種類"), tr("セル数"), tr("割合"), tr("世界の中で")});
  legend_->verticalHeader()->hide();
  legend_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  legend_->setSelectionMode(QAbstractItemView::NoSelection);
  // The numbers as wide as they need, the histograms the rest, whatever
  // world comes next.
  legend_->horizontalHeader()->setSectionResizeMode(
      QHeaderView::ResizeToContents);
  legend_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
  // Every row shown whole in any language: the table is as tall as its
  // rows, and the panel around it scrolls.
  legend_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  legend_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  for (int m = 0; m < MeasureCount; ++m)
    legend_->setItem(m, 0, new QTableWidgetItem(MeasureTitle(m)));
  // Has to follow the loop above, since it sets icons on the items of column 0 that the loop
  // creates.
  ShowSwatches();

  note_ = new QLineEdit;
  note_->setObjectName("note");
  note_->setPlaceholderText(tr("メモ (お気に入りの世界に付けられます)"));
  note_->setToolTip(
      tr("お気に入りの世界のメモ。お気に入りのファイルに「シード  # "
         "メモ」として保存されます"));
  note_->setValidator(new TNoteValidator(note_));
  note_->setEnabled(false);
  // Comes when Enter is pressed or the line loses the focus, even with nothing typed; SetNote
  // ignores a text that has not changed.
  connect(note_, &QLineEdit::editingFinished, this, [this] {
    if (seed_) favourites_->SetNote(*seed_, note_->text());
  });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(view_);
  buttons->addWidget(scale_);
  buttons->addWidget(star_);
  buttons->addWidget(copy_);
  buttons->addWidget(save_);
  buttons->addWidget(export_);
  buttons->addWidget(compare_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title_);
  layout->addWidget(rarity_);
  layout->addWidget(why_);
  layout->addWidget(mapArea);
  layout->addWidget(cell_);
  layout->addLayout(buttons);
  layout->addWidget(note_);
  layout->addWidget(legend_, 1);

  // Both boxes only redraw from the images already kept; no world is generated for a new scale or
  // view.
  for (QComboBox* box : {scale_, view_})
    connect(box, &QComboBox::currentIndexChanged, this,
            &TDetailView::ShowPicture);
  connect(copy_, &QPushButton::clicked, this, &TDetailView::CopySeed);
  connect(save_, &QPushButton::clicked, this, &TDetailView::AskToSave);
  connect(compare_, &QPushButton::clicked, this, [this] {
    if (seed_) emit CompareAsked(*seed_);
  });
  // Set may refuse the change when the favourites' file cannot be written, and then emits no
  // Changed. The call to UpdateStar puts the button back to the true state in that case.
  connect(star_, &QPushButton::toggled, this, [this](bool on) {
    if (seed_) favourites_->Set(*seed_, on);
    UpdateStar();
  });
  connect(favourites_, &TFavourites::Changed, this, &TDetailView::UpdateStar);

  // A world may be on show before the census arrives; UseCensus then fills in what was left out.
  WhenDone(
      this, QtConcurrent::run(AtlasCensus), [this](std::optional<TCensus> c) {
        if (!c) {
          rarity_->setText(tr(
              "世界の統計 (census) のファイルがないため、珍しさは出せません"));
          return;
        }
        UseCensus(std::make_shared<const TCensus>(std::move(*c)));
      });
}

void TDetailView::UseCensus(std::shared_ptr<const TCensus> census) {
  census_ = std::move(census);
  // Show gets references to this view's own stats_ and picture_ here, so it must not clear them
  // before it has read its arguments. It also emits Shown once more.
  if (seed_ && stats_) Show(*seed_, *stats_, picture_);
  emit CensusRead();
}

void TDetailView::ShowSeed(int32_t seed) {
  // The seed changes at once, while stats, pictures and map follow when the worker is done.
  seed_ = seed;
  // Only the last asked is shown: an earlier one for the same seed may
  // still come, in the palette before.
  const int asked = ++asked_;
  // ViewPalette is called here, on the calling thread, and its result copied to the worker. If
  // seed 5 is asked for and then seed 9, they carry numbers 1 and 2; whichever finishes first,
  // number 1 no longer equals asked_ and is dropped.
  WhenDone(this, QtConcurrent::run(MakeWorld, seed, ViewPalette()),
           [this, seed, asked](TWorld world) {
             if (asked != asked_) return;
             // These three are set before Show, which may draw the relief and emits Shown, whose
             // receivers can ask for SketchOfMap.
             cells_ = world.Cells;
             relief_ = world.Relief;
             world_ = world.Map;
             Show(seed, world.Stats, world.Picture);
             ShowWhy();
           });
}

// Fills the panel from stats and picture. Without a census the rarity line and the histograms are
// left as they are, and UseCensus calls this again later.
void TDetailView::Show(int32_t seed, const TMapStats& stats,
                       const QImage& picture) {
  stats_ = stats;
  picture_ = picture;
  title_->setText(tr("ページ %1").arg(seed));
  for (QWidget* w : Buttons()) w->setEnabled(true);
  UpdateStar();
  ShowPicture();
  if (census_)
    rarity_->setText(RarityLine(*census_, Headline(RarityOf(*census_, stats))));
  const auto measures = MeasuresOf(stats);
  for (int m = 0; m < MeasureCount; ++m) {
    // The table owns its items and deletes the old one when a new one is set, so showing world
    // after world does not pile them up.
    legend_->setItem(m, 1, new QTableWidgetItem(QString::number(measures[m])));
    // The first TerrainClassCount measures are cell counts of the classes, so only they have a
    // share of the map: a class on a quarter of the cells reads "25.0%". The rows after them stay
    // blank.
    legend_->setItem(
        m, 2,
        new QTableWidgetItem(
            m < TerrainClassCount
                ? QString::number(100.0 * measures[m] / (MapWidth * MapHeight),
                                  'f', 1) +
                      "%"
                : QString()));
    if (census_)
      legend_->setCellWidget(m, 3,
                             MakeHistogram(*census_, m, measures[m], legend_));
  }
  // As tall as its rows (and a scroll bar, should a language need one).
  legend_->setMinimumHeight(
      legend_->horizontalHeader()->sizeHint().height() +
      legend_->verticalHeader()->length() + 2 * legend_->frameWidth() +
      legend_->horizontalScrollBar()->sizeHint().height());
  emit Shown(seed);
}

// The pixel index of cells_ is the class itself, so it is copied without going through colours.
// While another world is being drawn this still gives the one before.
std::optional<TSketch> TDetailView::SketchOfMap() const {
  if (cells_.isNull()) return {};
  TSketch sketch;
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y)
      sketch.Cell[x][y] = static_cast<uint8_t>(cells_.pixelIndex(x, y));
  return sketch;
}

// Index 1 is the relief, by the order the entries were added in the constructor. The scale is the
// index plus one, and the fast transformation repeats whole pixels, so cells keep hard edges at 2×
// and 3×.
void TDetailView::ShowPicture() {
  const QImage& shown = view_->currentIndex() == 1 ? relief_ : picture_;
  if (shown.isNull()) return;
  const int scale = scale_->currentIndex() + 1;
  map_->setPixmap(QPixmap::fromImage(shown.scaled(
      shown.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

void TDetailView::UpdateStar() {
  const bool starred = seed_ && favourites_->Contains(*seed_);
  // setChecked would otherwise emit toggled, whose handler writes to the favourites and calls this
  // method again.
  const QSignalBlocker block(star_);
  star_->setChecked(starred);
  star_->setText(starred ? tr("★ お気に入り") : tr("☆ お気に入り"));
  // Keeps the refilling of the line from being taken for an edit by the user.
  const QSignalBlocker blockNote(note_);
  note_->setEnabled(starred);
  note_->setText(seed_ ? favourites_->Note(*seed_) : QString());
}

// Generates the map again in the worker instead of saving picture_, so the palette and scale of
// the view do not reach the file. The seed is copied first, so choosing another world meanwhile
// does not change what is written. The name picks the format: "a.BMP" gives a BMP, any other
// ending a PNG.
QFuture<QString> TDetailView::SaveAs(const QString& path) {
  const int32_t seed = seed_.value_or(0);
  const bool bmp = path.endsWith(".bmp", Qt::CaseInsensitive);
  return SaveInBackground(path, [seed, bmp] {
    auto map = std::make_unique<TGenMap>();
    map->GenerateAnew(seed);
    const TRgbRaster picture = MapPicture(*map);
    return bmp ? EncodeBmp(picture) : EncodePng(picture);
  });
}

void TDetailView::CopySeed() {
  if (!seed_) return;
  QApplication::clipboard()->setText(QString::number(*seed_));
  emit Copied(*seed_);
}

// The cell must lie on the map, as it indexes the fields directly; CellAt clamps it so. The class
// doubles as a measure's index, which gives its title.
void TDetailView::ReadOutCell(QPoint cell) {
  if (cells_.isNull() || !world_) return;
  cell_->setText(tr("x %1, y %2: %3 · 高さ %4 · 乾燥度 %5")
                     .arg(cell.x())
                     .arg(cell.y())
                     .arg(MeasureTitle(cells_.pixelIndex(cell)))
                     .arg(world_->Height[cell.x()][cell.y()])
                     .arg(world_->Aridity[cell.x()][cell.y()]));
}

// The controls that need a world: the constructor disables them and Show enables them, so a new
// one belongs in this list. The note is left out because it depends on the star.
std::vector<QWidget*> TDetailView::Buttons() const {
  return {view_, scale_, star_, copy_, save_, export_, compare_};
}

void TDetailView::ShowSwatches() {
  for (int c = 0; c < TerrainClassCount; ++c)
    legend_->item(c, 0)->setIcon(Swatch(ViewColor(c)));
}

// The swatches change at once, the map when its new drawing is done.
void TDetailView::PaletteChanged() {
  ShowSwatches();
  if (seed_) ShowSeed(*seed_);
}

// At 2× a cell takes 12 pixels, so pixel (30, 5) is cell (2, 0). During a drag the pointer can
// leave the map, and the clamp then gives the nearest edge cell: x = -20 becomes column 0.
QPoint TDetailView::CellAt(QPoint pixel) const {
  const int pitch = 6 * (scale_->currentIndex() + 1);  // a cell and its line
  return {std::clamp(pixel.x() / pitch, 0, MapWidth - 1),
          std::clamp(pixel.y() / pitch, 0, MapHeight - 1)};
}

// A left press starts a drag, moves stretch the band and the release emits the region. Events that
// are not used go on to the base class, and `mouse` is read only in the cases of mouse events.
bool TDetailView::eventFilter(QObject* watched, QEvent* event) {
  if (watched != map_ || picture_.isNull())
    return QWidget::eventFilter(watched, event);
  const auto* mouse = static_cast<QMouseEvent*>(event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (mouse->button() != Qt::LeftButton) break;
      dragFrom_ = CellAt(mouse->position().toPoint());
      // Made at the first drag and kept. As a child of the map label it takes positions in the
      // map's own pixels and scrolls along with it.
      if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, map_);
      band_->setGeometry(QRect(mouse->position().toPoint(), QSize()));
      band_->show();
      return true;
    case QEvent::Leave:
      cell_->clear();
      break;
    case QEvent::MouseMove:
      ReadOutCell(CellAt(mouse->position().toPoint()));
      if (!dragFrom_) break;
      {
        const int pitch = 6 * (scale_->currentIndex() + 1);
        const QPoint to = CellAt(mouse->position().toPoint());
        // The band snaps to whole cells in whichever direction the drag goes. From cell (4, 2) to
        // (2, 3) at 1× it covers x 12 to 29 and y 12 to 23; QRect includes both corners, hence the
        // -1.
        band_->setGeometry(
            QRect(QPoint(std::min(dragFrom_->x(), to.x()) * pitch,
                         std::min(dragFrom_->y(), to.y()) * pitch),
                  QPoint((std::max(dragFrom_->x(), to.x()) + 1) * pitch - 1,
                         (std::max(dragFrom_->y(), to.y()) + 1) * pitch - 1)));
      }
      return true;
    case QEvent::MouseButtonRelease:
      if (!dragFrom_) break;
      {
        const QPoint to = CellAt(mouse->position().toPoint());
        // The bounds are inclusive: the same drag gives columns 2 to 4 and rows 2 to 3, and a
        // click without moving gives a region of one cell.
        const TRegion region{
            std::min(dragFrom_->x(), to.x()), std::max(dragFrom_->x(), to.x()),
            std::min(dragFrom_->y(), to.y()), std::max(dragFrom_->y(), to.y())};
        // The drag is over before the signal goes out, so a receiver finds no band and no drag in
        // progress.
        dragFrom_.reset();
        band_->hide();
        emit RegionChosen(region);
      }
      return true;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void TDetailView::AskToSave() {
  if (!seed_) return;
  QString path = QFileDialog::getSaveFileName(
      this, tr("名前を付けて保存"), WorldFileName(*seed_),
      tr("PNG 画像 (*.png);;ビットマップ (*.bmp)"));
  if (path.isEmpty()) return;
  // SaveAs goes by the ending alone, so a name without one of the two gets PNG's: "map" becomes
  // "map.png".
  if (!path.endsWith(".png", Qt::CaseInsensitive) &&
      !path.endsWith(".bmp", Qt::CaseInsensitive))
    path += ".png";
  WhenDone(this, SaveAs(path), [this](const QString& message) {
    if (!message.isEmpty())
      ShowErrorBox(this, QApplication::applicationDisplayName(), message);
  });
}

QString TDetailView::RarityText() const { return rarity_->text(); }

void TDetailView::SetCondition(std::optional<TCondition> condition) {
  condition_ = std::move(condition);
  ShowWhy();
}

// Called both when the condition changes and when a world arrives, since either may come first;
// the line stays hidden until both are there.
void TDetailView::ShowWhy() {
  why_->setVisible(condition_ && world_);
  why_->setText(condition_ && world_ ? WhyLine(*condition_, *world_)
                                     : QString());
}

QString TDetailView::WhyText() const { return why_->text(); }
