#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QtTest>
#include <algorithm>
#include <climits>
#include <memory>

#include "atlas/AtlasWindow.h"
#include "atlas/CompareView.h"
#include "atlas/DetailView.h"
#include "atlas/ExportMenu.h"
#include "atlas/Favourites.h"
#include "atlas/SearchPanel.h"
#include "atlas/SearchRunner.h"
#include "atlas/SketchPad.h"
#include "atlas/Thumbnails.h"
#include "atlas/ViewPalette.h"
#include "atlas/WorldList.h"
#include "atlas/WorldWall.h"
#include "core/GenMap.h"
#include "core/SeedSearch.h"
#include "core/Sketch.h"
#include "core/StatsFormat.h"
#include "export/Export.h"
#include "picture/Bmp.h"
#include "picture/Formats.h"
#include "picture/Relief.h"
#include "picture/SketchFile.h"
#include "search/Census.h"
#include "search/ListOrder.h"
#include "search/SearchDriver.h"
#include "search/SeedList.h"
#include "search/Where.h"
#include "tests/QtTestFiles.h"
#include "window/Application.h"
#include "window/Files.h"
#include "window/ImageCanvas.h"

namespace {

std::unique_ptr<TGenMap> MapOf(int32_t seed) {
  auto map = std::make_unique<TGenMap>();
  map->Clear();
  map->Generate(seed);
  return map;
}

// Every seed of the range the filter passes, one by one in order.
std::vector<int32_t> Matching(const TSearchFilter& filter, int32_t first,
                              int32_t last) {
  TSeedMatcher matcher(filter);
  std::vector<int32_t> seeds;
  for (int64_t s = first; s <= last; ++s)
    if (matcher.Match(static_cast<int32_t>(s)))
      seeds.push_back(static_cast<int32_t>(s));
  return seeds;
}

std::vector<int32_t> SeedsOf(const std::vector<TFoundWorld>& found) {
  std::vector<int32_t> seeds;
  for (const TFoundWorld& w : found) seeds.push_back(w.Seed);
  return seeds;
}

// While it lives, every message box that opens is read and closed.
class TBoxCloser {
 public:
  TBoxCloser() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box =
              qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts_ << box->text();
        box->done(QMessageBox::Ok);
      }
    });
    timer_.start(20);
  }
  const QStringList& Texts() const { return texts_; }

 private:
  QTimer timer_;
  QStringList texts_;
};

// The text of the panel's search error, or nothing.
QString PanelError(const TAtlasWindow& window) {
  try {
    window.SearchOfPanel(false);
  } catch (const std::exception& e) {
    return MessageOf(e);
  }
  return {};
}

// (A background job's continuation may run at once when the job is done
// before it is attached: signals are counted, not waited for.)

// The pointer moved over cell `cell` of a map drawn 6 pixels a cell.
void PointAtCell(QWidget* map, QPoint cell,
                 Qt::MouseButtons held = Qt::NoButton, double pitch = 6) {
  const QPointF at((cell.x() + 0.4) * pitch, (cell.y() + 0.4) * pitch);
  QMouseEvent move(QEvent::MouseMove, at, map->mapToGlobal(at), Qt::NoButton,
                   held, Qt::NoModifier);
  QCoreApplication::sendEvent(map, &move);
}

bool Finishes(TSearchRunner& runner) {
  QSignalSpy finished(&runner, &TSearchRunner::Finished);
  return !runner.Running() || finished.wait(60000);
}

// Picks an order in the wall's order box with the keyboard, as a user
// does: from the first choice down to the one with this title.
void PickOrder(TAtlasWindow& window, const QString& title) {
  auto* box = window.findChild<QComboBox*>("order");
  const int index = box->findText(title);
  QVERIFY2(index >= 0, qPrintable(title));
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
  QCOMPARE(box->currentText(), title);
}

// A new condition, as "条件を追加" makes it.
void AddCondition(TAtlasWindow& window) {
  for (QPushButton* button : window.findChildren<QPushButton*>())
    if (button->text() == "条件を追加") button->click();
}

}  // namespace

class AtlasTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  QString Path(const QString& name) const { return dir.filePath(name); }

 private slots:
  void worldLists() {
    const TWorldList all = TWorldList::All();
    QCOMPARE(all.Count(), int64_t{1} << 32);
    QCOMPARE(all.SeedAt(0), INT32_MIN);
    QCOMPARE(all.SeedAt((int64_t{1} << 32) - 1), INT32_MAX);
    QCOMPARE(all.PositionOf(0), std::optional<int64_t>(int64_t{1} << 31));
    QCOMPARE(all.PositionOf(INT32_MAX),
             std::optional<int64_t>((int64_t{1} << 32) - 1));
    const TWorldList list = TWorldList::Of({5, -3, 5}, {9, 1, 9});
    QCOMPARE(list.Count(), int64_t{3});
    QCOMPARE(list.SeedAt(1), -3);
    QCOMPARE(list.PositionOf(5), std::optional<int64_t>(0));
    QCOMPARE(list.PositionOf(7), std::nullopt);
    QCOMPARE(list.DistanceAt(1), std::optional<int>(1));
    QCOMPARE(TWorldList::Of({1, 2}).DistanceAt(0), std::nullopt);
  }

  // Thumbnails come from the worker threads, cell for cell the maps: more
  // than the workers make in one batch.
  void thumbnailsAreTheMaps() {
    TThumbnailCache cache;
    QSignalSpy ready(&cache, &TThumbnailCache::Ready);
    std::vector<int32_t> seeds{INT32_MIN, -1, 0, INT32_MAX};
    for (int32_t seed = 100; seed < 100 + TBatchClassifier::kLanes; ++seed)
      seeds.push_back(seed);
    const auto made = static_cast<int>(seeds.size());
    cache.Want(seeds);
    for (const int32_t seed : seeds) QVERIFY(cache.Thumbnail(seed).isNull());
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), made, 20000);
    for (const int32_t seed : seeds) {
      const QImage image = cache.Thumbnail(seed);
      QCOMPARE(image.size(), QSize(MapWidth, MapHeight));
      const auto map = MapOf(seed);
      for (int x = 0; x < MapWidth; ++x)
        for (int y = 0; y < MapHeight; ++y) {
          const TColor c = TerrainColors[map->Terrain[x][y]];
          QCOMPARE(image.pixel(x, y), qRgb(c.R, c.G, c.B));
        }
    }
    // Seeds no longer wanted (scrolled past) are dropped from the queue:
    // asked for while every worker is held, none is made once they go on.
    // (Every worker idle first: one still finishing a batch would make
    // the seeds asked for next before they are dropped.)
    cache.WaitForDone();
    QSemaphore gate;
    const int workers = cache.Workers().maxThreadCount();
    for (int i = 0; i < workers; ++i)
      cache.Workers().start([&gate] { gate.acquire(); });
    constexpr int kMany = 2000;
    for (int32_t seed = 1000; seed < 1000 + kMany; ++seed)
      cache.Thumbnail(seed);
    cache.Want({});
    gate.release(workers);
    cache.WaitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(ready.count(), made);
    // and made when asked for again.
    QVERIFY(cache.Thumbnail(1000 + kMany - 1).isNull());
    QTRY_VERIFY_WITH_TIMEOUT(!cache.Thumbnail(1000 + kMany - 1).isNull(),
                             10000);
  }

  // The wall reaches both ends of the seeds and shows lists as given.
  void wallReachesEveryWorld() {
    TThumbnailCache cache;
    TWorldWall wall(&cache);
    wall.resize(800, 600);
    wall.show();
    QSignalSpy selected(&wall, &TWorldWall::Selected);
    for (const int64_t position :
         {int64_t{0}, (int64_t{1} << 32) - 1, int64_t{1} << 31}) {
      wall.ShowPosition(position);
      QVERIFY(!wall.grab().isNull());  // painted there
      QVERIFY(wall.FirstVisible() <= position);
    }
    QCOMPARE(selected.count(), 3);
    QCOMPARE(selected.at(1).at(0).value<int32_t>(), INT32_MAX);
    QCOMPARE(selected.at(2).at(0).value<int32_t>(), 0);
    QTest::keyClick(&wall, Qt::Key_Right);
    QCOMPARE(selected.last().at(0).value<int32_t>(), 1);
    // A wider wall (more columns) still shows the same worlds.
    const int64_t before = wall.FirstVisible();
    for (const int width : {1900, 350, 800}) {
      wall.resize(width, 600);
      QVERIFY(std::abs(wall.FirstVisible() - before) < 30);
    }
    wall.SetList(TWorldList::Of({42, 7}));
    wall.ShowPosition(1);
    QCOMPARE(selected.last().at(0).value<int32_t>(), 7);
    QTest::keyClick(&wall, Qt::Key_Right);  // at the end: stays
    QCOMPARE(selected.last().at(0).value<int32_t>(), 7);
  }

  // At every zoom and width the columns fit the wall (one at least, no
  // world hidden sideways), the selected world stays in view, and every
  // caption shows its whole seed, distance and star.
  void wallFitsItsWidth_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("width");
    for (const int zoom : {1, 2, 3})
      for (const int width : {120, 350, 800, 1900})
        QTest::addRow("%dx at %d", zoom, width) << zoom << width;
  }
  void wallFitsItsWidth() {
    QFETCH(int, zoom);
    QFETCH(int, width);
    TThumbnailCache cache;
    TWorldWall wall(&cache);
    wall.SetStarred([](int32_t seed) { return seed == INT32_MIN; });
    wall.resize(1200, 500);
    wall.show();
    wall.SetList(TWorldList::Of(
        {INT32_MIN, -2147483294, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
         15},
        {6144, 269, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}));
    wall.SetZoom(zoom);
    wall.ShowPosition(16);
    wall.resize(width, 500);
    QCoreApplication::processEvents();
    const int viewport = wall.viewport()->width();
    QVERIFY(wall.Columns() >= 1);
    QVERIFY2(wall.Columns() == 1 ||
                 wall.Columns() * wall.CellSize().width() <= viewport,
             qPrintable(QString("%1 columns of %2 in %3")
                            .arg(wall.Columns())
                            .arg(wall.CellSize().width())
                            .arg(viewport)));
    // No gutter: what whole columns leave over is shared among them.
    QVERIFY2(wall.Columns() == 1 ||
                 viewport - wall.Columns() * wall.CellSize().width() <
                     wall.Columns(),
             qPrintable(QString("%1 columns of %2 in %3")
                            .arg(wall.Columns())
                            .arg(wall.CellSize().width())
                            .arg(viewport)));
    QVERIFY(!wall.horizontalScrollBar()->isVisible());
    const int64_t row = 16 / wall.Columns();
    const int64_t top = wall.FirstVisible() / wall.Columns();
    const int fullRows =
        std::max(1, wall.viewport()->height() / wall.CellSize().height());
    QVERIFY(row >= top && row < top + fullRows);
    for (const int64_t p : {0, 1}) {
      const QString caption = wall.Caption(p);
      QVERIFY(caption.contains(p == 0 ? "-2147483648 (6144)"
                                      : "-2147483294 (269)"));
      QVERIFY(wall.fontMetrics().horizontalAdvance(caption) <
              wall.CellSize().width() - 4);
    }
  }

  // One column of all 2^32 worlds: more rows than a scroll bar counts, and
  // still both ends are reached, by keys and by the bar.
  void oneColumnReachesEveryWorld() {
    TThumbnailCache cache;
    TWorldWall wall(&cache);
    wall.resize(150, 400);
    wall.show();
    QCOMPARE(wall.Columns(), 1);
    QSignalSpy selected(&wall, &TWorldWall::Selected);
    QTest::keyClick(&wall, Qt::Key_End);
    QCOMPARE(selected.last().at(0).value<int32_t>(), INT32_MAX);
    QVERIFY(wall.FirstVisible() > (int64_t{1} << 32) - 10);
    QTest::keyClick(&wall, Qt::Key_Home);
    QCOMPARE(selected.last().at(0).value<int32_t>(), INT32_MIN);
    QCOMPARE(wall.FirstVisible(), int64_t{0});
    wall.verticalScrollBar()->setValue(wall.verticalScrollBar()->maximum());
    QVERIFY(wall.FirstVisible() > (int64_t{1} << 32) - 10);
  }

  // The search finds what the core finds, in the same order, whatever
  // the threads; the nearest to a sketch come nearest first.
  void searchEqualsTheCore() {
    TSearchRunner runner;
    TAtlasSearch search;
    search.Range.First = -3000;
    search.Range.Last = 9000;
    search.Threads = 2;
    search.Filter.Max[tcSea] = 3800;
    search.Filter.Bounds.push_back({tcPlain, {0, 47, 0, 63}, 450, INT_MAX});
    runner.Start(search);
    QVERIFY(Finishes(runner));
    const auto expected = Matching(search.Filter, -3000, 9000);
    QVERIFY(expected.size() > 10);
    QCOMPARE(SeedsOf(runner.Found()), expected);
    QCOMPARE(runner.Searched(), int64_t{12001});

    TSearchFilter like;
    like.LikeSeed = 12;
    like.Within = MapWidth * MapHeight;
    search.Filter = like;
    search.Nearest = 5;
    runner.Start(search);
    QVERIFY(Finishes(runner));
    std::vector<std::pair<int, int32_t>> all;
    TSeedMatcher matcher(like);
    for (int32_t s = -3000; s <= 9000; ++s)
      all.push_back({*matcher.Match(s)->Distance, s});
    std::sort(all.begin(), all.end());
    QCOMPARE(runner.Found().size(), size_t{5});
    for (size_t i = 0; i < 5; ++i) {
      QCOMPARE(runner.Found()[i].Seed, all[i].second);
      QCOMPARE(runner.Found()[i].Distance, std::optional<int>(all[i].first));
    }
    QCOMPARE(runner.Found()[0].Seed, 12);  // itself, at distance 0
  }

  // Stop ends a search of all seeds at once and keeps what it found.
  void stopKeepsWhatWasFound() {
    auto runner = std::make_unique<TSearchRunner>();
    TAtlasSearch search;
    search.Range.First = INT32_MIN;
    search.Range.Last = INT32_MAX;
    search.Filter.Max[tcSea] = 3900;
    search.Threads = 2;
    QSignalSpy found(runner.get(), &TSearchRunner::FoundChanged);
    runner->Start(search);
    QVERIFY(found.wait(20000));
    runner->Stop();
    QSignalSpy finished(runner.get(), &TSearchRunner::Finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QVERIFY(!runner->Running());
    const auto seeds = SeedsOf(runner->Found());
    QVERIFY(!seeds.empty());
    QVERIFY(std::is_sorted(seeds.begin(), seeds.end()));
    QCOMPARE(seeds, Matching(search.Filter, INT32_MIN, seeds.back()));
    // A search that finds as many as it may keeps those, and stops.
    search.MaxFound = 1000;
    runner->Start(search);
    QVERIFY(Finishes(*runner));
    QVERIFY(runner->Full());
    QCOMPARE(SeedsOf(runner->Found()),
             Matching(search.Filter, INT32_MIN, runner->Found().back().Seed));
    QCOMPARE(runner->Found().size(), size_t{1000});
    // A runner destroyed mid-search leaves no thread behind.
    runner->Start(search);
    runner.reset();
  }

  // What is drawn is saved as the picture `find --shape-of` reads, and
  // loads back as it was.
  void sketchRoundTrip() {
    TSketchPad pad;
    pad.resize(pad.sizeHint());  // 5 pixels a cell
    pad.SetInk(tcForest);
    pad.SetPenSize(3);
    QTest::mouseClick(&pad, Qt::LeftButton, {}, QPoint(10 * 5 + 2, 20 * 5 + 2));
    pad.SetInk(TSketch::AnyLand);
    pad.SetPenSize(1);
    QTest::mouseClick(&pad, Qt::LeftButton, {}, QPoint(95 * 5 + 2, 63 * 5 + 2));
    pad.SetInk(tcSea);
    pad.SetFill(true);
    QTest::mouseClick(&pad, Qt::LeftButton, {}, QPoint(3, 3));
    const TSketch& s = pad.Sketch();
    for (int x = 0; x < MapWidth; ++x)
      for (int y = 0; y < MapHeight; ++y) {
        const bool pen = x >= 9 && x <= 11 && y >= 19 && y <= 21;
        const uint8_t want = pen                  ? uint8_t{tcForest}
                             : x == 95 && y == 63 ? uint8_t{TSketch::AnyLand}
                                                  : uint8_t{tcSea};
        QCOMPARE(s.Cell[x][y], want);
      }
    const QString path = Path("sketch.png");
    const TSketch drawn = s;
    QCOMPARE(SaveInBackground(
                 path, [drawn] { return EncodePng(SketchPicture(drawn)); })
                 .result(),
             QString());
    const TSketch read = ReadSketch(QFile::encodeName(path).toStdString());
    QCOMPARE(read.Checksum(), drawn.Checksum());
    pad.Clear();
    pad.SetSketch(read);
    QCOMPARE(pad.Sketch().Checksum(), drawn.Checksum());
  }

  // Favourites are a seed list `--seeds-from` reads; a file that cannot be
  // read is reported and never overwritten.
  void favourites() {
    const QString path = Path("data/favourites.txt");
    {
      TFavourites f(path);
      QCOMPARE(f.Load(), QString());
      f.LastSave().waitForFinished();  // nothing saved yet: returns at once
      f.Set(5, true);
      f.Set(-7, true);
      f.Set(5, false);
      f.Set(INT32_MAX, true);
      QCOMPARE(f.LastSave().result(), QString());
      QCOMPARE(f.Export(Path("exported.txt")).result(), QString());
    }
    const std::vector<int32_t> expected{-7, INT32_MAX};
    QCOMPARE(ReadSeedList(QFile::encodeName(path).toStdString()), expected);
    QCOMPARE(
        ReadSeedList(QFile::encodeName(Path("exported.txt")).toStdString()),
        expected);
    TFavourites again(path);
    QCOMPARE(again.Load(), QString());
    QCOMPARE(again.Seeds(), expected);
    QVERIFY(WriteRaw(Path("list.txt"), "# mine\n3\n-7\n"));
    QCOMPARE(again.Import(Path("list.txt")), QString());
    QCOMPARE(again.Seeds(), (std::vector<int32_t>{-7, INT32_MAX, 3}));
    // An import that gives a favourite another note keeps both, and says
    // what it did.
    again.SetNote(3, "mine");
    QVERIFY(WriteRaw(Path("notes.txt"), "3  # theirs\n-7  # new\n5\n3\n"));
    TFavourites::TImported imported;
    QCOMPARE(again.Import(Path("notes.txt"), &imported), QString());
    QCOMPARE(imported.Read, 4);
    QCOMPARE(imported.Added, 1);
    QCOMPARE(imported.Joined, 2);
    QCOMPARE(again.Note(3), QString("mine / theirs"));
    QCOMPARE(again.Note(-7), QString("new"));
    QCOMPARE(again.Seeds(), (std::vector<int32_t>{-7, INT32_MAX, 3, 5}));
    QVERIFY(WriteRaw(Path("bad.txt"), "3\nthree\n"));
    QVERIFY(again.Import(Path("bad.txt")).contains("の 2 行目"));
    again.LastSave().waitForFinished();

    QVERIFY(WriteRaw(path, "12\nnot a seed\n"));
    TFavourites damaged(path);
    QVERIFY(damaged.Load().contains("の 2 行目"));
    QSignalSpy failed(&damaged, &TFavourites::SaveFailed);
    damaged.Set(1, true);
    QCOMPARE(failed.count(), 1);
    QVERIFY(!damaged.Contains(1));  // no star that a restart would lose
    QCOMPARE(ReadAll(path), QByteArray("12\nnot a seed\n"));

    // A favourites file that never ends is refused at once.
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::link("/dev/zero", path));
    TFavourites endless(path);
    QVERIFY(endless.Load().contains("普通のファイルではない"));
    endless.Set(1, true);
    QVERIFY(!endless.Contains(1));  // only what is saved shows
    QCOMPARE(QFileInfo(path).symLinkTarget(), QString("/dev/zero"));
  }

  // The cell under the pointer is read out: its place and its class.
  void theCellUnderThePointer() {
    TFavourites favourites(Path("f.txt"));
    TDetailView detail(&favourites);
    QSignalSpy shown(&detail, &TDetailView::Shown);
    detail.ShowSeed(12);
    QTRY_VERIFY(shown.count() > 0);
    auto map = std::make_unique<TGenMap>();
    map->GenerateAnew(12);
    auto* picture = detail.findChild<QLabel*>("map");
    auto* cell = detail.findChild<QLabel*>("cell");
    for (const QPoint at :
         {QPoint(0, 0), QPoint(10, 5), QPoint(95, 63), QPoint(47, 31)}) {
      PointAtCell(picture, at);
      QCOMPARE(cell->text(),
               QString("x %1, y %2: %3 · 高さ %4 · 乾燥度 %5")
                   .arg(at.x())
                   .arg(at.y())
                   .arg(MeasureTitle(map->Terrain[at.x()][at.y()]))
                   .arg(map->Height[at.x()][at.y()])
                   .arg(map->Aridity[at.x()][at.y()]));
    }
    // The relief view: the heights, shaded, as every surface draws them.
    auto* view = detail.findChild<QComboBox*>("view");
    view->setCurrentIndex(1);
    QCOMPARE(
        picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
        ImageOf(ReliefPicture(*map)).convertToFormat(QImage::Format_RGB32));
    view->setCurrentIndex(0);
    QCOMPARE(picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             ImageOf(MapPicture(*map)).convertToFormat(QImage::Format_RGB32));
  }

  // The detail's export menu offers every format of `vorlune-cli export`,
  // and writes the library's bytes (the tool's, as its tests hold), a Tiled
  // map with its tileset beside it.
  void theWorldGoesAnywhere() {
    TFavourites favourites(Path("f.txt"));
    TDetailView detail(&favourites);
    QStringList offered;
    for (const QAction* a :
         detail.findChild<QPushButton*>("export")->menu()->actions())
      offered << a->data().toString();
    QStringList formats;
    for (const TExportFormat f : kExportFormats) formats << ExportFormatName(f);
    QCOMPARE(offered, formats);
    for (const TExportFormat f : kExportFormats) {
      const QString path = Path(QString("world%1").arg(ExportSuffix(f)));
      QCOMPARE(ExportTo(path, 2259388, f).result(), QString());
      const std::vector<uint8_t> bytes = ExportWorld(2259388, f).Bytes;
      QCOMPARE(ReadAll(path),
               QByteArray(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<qsizetype>(bytes.size())));
    }
    QVERIFY(QFile::exists(Path("vorlune-tiles.png")));
    QVERIFY(!ExportTo(Path("no/such/folder/x.svg"), 1, TExportFormat::Svg)
                 .result()
                 .isEmpty());
  }

  // The listed worlds on one PNG: each thumbnail at its place, with its
  // seed and note under it.
  void aContactSheetOfTheFavourites() {
    TFavourites favourites(Path("f.txt"));
    favourites.Set(12, true);
    favourites.Set(-5, true);
    favourites.SetNote(-5, "a note");
    TAtlasWindow window(&favourites);
    window.ShowSource(TWallSource::Favourites);
    QCOMPARE(window.SaveContactSheet(Path("sheet.png")).result(), QString());
    const QImage sheet(Path("sheet.png"));
    // A title line, then one row of two.
    QCOMPARE(sheet.size(), QSize(2 * (192 + 16), 24 + 128 + 32 + 16));
    const QImage second = MakeThumbnail(-5);
    for (const QPoint cell : {QPoint(0, 0), QPoint(40, 30), QPoint(95, 63)})
      QCOMPARE(sheet.pixel(208 + 8 + cell.x() * 2, 24 + 8 + cell.y() * 2),
               second.pixel(cell));
    bool titled = false;  // something is written in the title line
    for (int x = 0; x < sheet.width() && !titled; ++x)
      for (int y = 0; y < 24 && !titled; ++y)
        titled = QColor(sheet.pixel(x, y)) != Qt::white;
    QVERIFY(titled);
    favourites.LastSave().waitForFinished();
  }

  // A favourite keeps its note: read from the file, edited in the detail,
  // written back as "seed  # note", which the tool reads as a seed list.
  void favouritesKeepTheirNotes() {
    const QString path = Path("notes/favourites.txt");
    QVERIFY(QDir().mkpath(Path("notes")));
    QVERIFY(WriteRaw(path, "12345  # twin deserts\n7\n"));
    {
      TFavourites f(path);
      QCOMPARE(f.Load(), QString());
      QCOMPARE(f.Note(12345), QString("twin deserts"));
      QCOMPARE(f.Note(7), QString());
      TDetailView detail(&f);
      QSignalSpy shown(&detail, &TDetailView::Shown);
      const auto show = [&](int32_t seed) {
        const qsizetype before = shown.count();
        detail.ShowSeed(seed);
        QTRY_VERIFY(shown.count() > before);
      };
      show(7);
      auto* note = detail.findChild<QLineEdit*>("note");
      QVERIFY(note->isEnabled());
      note->setText("a lake\nin the north");
      emit note->editingFinished();
      QCOMPARE(f.Note(7), QString("a lake in the north"));
      show(12345);
      QCOMPARE(note->text(), QString("twin deserts"));
      show(99);  // no favourite: no note
      QVERIFY(!note->isEnabled());
      f.SetNote(99, "ignored");
      QCOMPARE(f.Note(99), QString());
      f.Set(12345, false);  // unstarred: its note goes with it
      f.Set(12345, true);
      QCOMPARE(f.Note(12345), QString());
      f.SetNote(12345, "back");
      QCOMPARE(f.LastSave().result(), QString());
    }
    QCOMPARE(ReadAll(path),
             QByteArray("# Vorlune: one seed a line, a note after '#'\n"
                        "7  # a lake in the north\n12345  # back\n"));
    QCOMPARE(ReadSeedList(QFile::encodeName(path).toStdString()),
             (std::vector<int32_t>{7, 12345}));
    TFavourites again(path);
    QCOMPARE(again.Load(), QString());
    QCOMPARE(again.Note(7), QString("a lake in the north"));
    // The favourites' wall shows each world's note under its seed.
    TAtlasWindow window(&again);
    window.ShowSource(TWallSource::Favourites);
    QCOMPARE(window.Wall()->Caption(0),
             QString::fromUtf8("★ 7 · a lake in the north"));
    QCOMPARE(window.Wall()->Caption(1), QString::fromUtf8("★ 12345 · back"));
  }

  // Any note a user can give survives a restart: the note box keeps to the
  // format's bound and drops control characters (a pasted NUL made the
  // file unreadable, a 32,767-character note made it too long to read);
  // bytes that are no UTF-8 are written back as they were; CR-only line
  // ends are line ends; an older version's long line is read, named, and
  // the file left alone until the user changes a favourite.
  // Two million favourites with a short note each take little more than
  // their file, while they are read too: measured in a child process, whose
  // peak starts at what this one holds.
  void favouritesTakeLittleMemory() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("not measured under a sanitizer, which keeps freed memory aside");
#endif
    QByteArray text = "# Vorlune: one seed a line, a note after '#'\n";
    for (int i = 0; i < 2'000'000; ++i)
      text += QByteArray::number(-31'000'000 + 7 * i) + "  # x\n";
    QVERIFY(WriteRaw(Path("many.txt"), text));
    text = {};
    int answer[2];
    QVERIFY(pipe(answer) == 0);
    const pid_t child = fork();
    if (child == 0) {
      rusage before{}, after{};
      getrusage(RUSAGE_SELF, &before);
      TFavourites favourites(Path("many.txt"));
      const bool read = favourites.Load().isEmpty() &&
                        favourites.Seeds().size() == 2'000'000 &&
                        favourites.Note(-31'000'000 + 7 * 1'999'999) == "x";
      getrusage(RUSAGE_SELF, &after);
      const long grown = read ? after.ru_maxrss - before.ru_maxrss : -1;
      _exit(write(answer[1], &grown, sizeof grown) == sizeof grown ? 0 : 1);
    }
    close(answer[1]);
    long grownKb = -2;
    QCOMPARE(read(answer[0], &grownKb, sizeof grownKb),
             static_cast<ssize_t>(sizeof grownKb));
    close(answer[0]);
    int status = 0;
    waitpid(child, &status, 0);
    QVERIFY2(grownKb >= 0, "the favourites were not read back");
    // The file is 28 MB; its seeds alone take 8 MB, their notes 20 MB.
    QVERIFY2(grownKb < 64 * 1024, qPrintable(QString::number(grownKb)));
  }

  void favouritesSurviveAnyNote() {
    QVERIFY(QDir().mkpath(Path("any")));
    const QString path = Path("any/favourites.txt");
    QVERIFY(WriteRaw(path, "7\n"));
    {
      TFavourites f(path);
      QCOMPARE(f.Load(), QString());
      TDetailView detail(&f);
      QSignalSpy shown(&detail, &TDetailView::Shown);
      detail.ShowSeed(7);
      QTRY_VERIFY(shown.count() > 0);
      auto* note = detail.findChild<QLineEdit*>("note");
      const struct {
        QString Typed, Kept;
      } kCases[] = {
          {QString(32767, QChar('n')), QString(kMaxSeedNoteBytes, QChar('n'))},
          {QString(400, QChar(u'砂')),
           QString(kMaxSeedNoteBytes / 3, QChar(u'砂'))},
          {QString("a") + QChar(0) + "b\x1b" + "c\nd", "abc d"},
      };
      for (const auto& c : kCases) {
        note->clear();
        QTest::keyClick(note, Qt::Key_A);  // typed, then the rest pasted
        QApplication::clipboard()->setText(c.Typed);
        note->selectAll();
        note->paste();
        emit note->editingFinished();
        QCOMPARE(f.Note(7), c.Kept);
        QCOMPARE(f.LastSave().result(), QString());
        TFavourites again(path);
        QCOMPARE(again.Load(), QString());
        QCOMPARE(again.Note(7), c.Kept);
      }
    }
    // Bytes that are no UTF-8, and CR line ends.
    const QByteArray raw = "1  # caf\xe9\r2  # two\r3\r";
    QVERIFY(WriteRaw(path, raw));
    {
      TFavourites f(path);
      QCOMPARE(f.Load(), QString());
      QCOMPARE(f.Seeds(), (std::vector<int32_t>{1, 2, 3}));
      TDetailView detail(&f);
      QSignalSpy shown(&detail, &TDetailView::Shown);
      detail.ShowSeed(1);
      QTRY_VERIFY(shown.count() > 0);
      emit detail.findChild<QLineEdit*>("note")->editingFinished();
      f.Set(4, true);
      QCOMPARE(f.LastSave().result(), QString());
    }
    QCOMPARE(ReadAll(path),
             QByteArray("# Vorlune: one seed a line, a note after '#'\n"
                        "1  # caf\xe9\n2  # two\n3\n4\n"));
    // An older version's line 3, a note of 32,767 characters.
    const QByteArray old =
        "# mine\n12\n-7  # " + QByteArray(32767, 'x') + "\n9  # fine\n";
    QVERIFY(WriteRaw(path, old));
    {
      TFavourites f(path);
      const QString message = f.Load();
      QVERIFY2(message.contains("3 行目"), qPrintable(message));
      QCOMPARE(f.Seeds(), (std::vector<int32_t>{12, -7, 9}));
      QCOMPARE(f.Note(9), QString("fine"));
      QCOMPARE(ReadAll(path), old);  // not rewritten on reading
      f.Set(5, true);                // the user acts
      QCOMPARE(f.LastSave().result(), QString());
    }
    TFavourites after(path);
    QCOMPARE(after.Load(), QString());
    QCOMPARE(after.Seeds(), (std::vector<int32_t>{12, -7, 9, 5}));
    QCOMPARE(after.Note(-7), QString(kMaxSeedNoteBytes, QChar('x')));
  }

  // Saved as the main window saves (the BMP byte for byte its file), as
  // PNG by default; a failed write keeps the old file.
  void savingAWorld() {
    TFavourites favourites(Path("f.txt"));
    TDetailView detail(&favourites);
    QSignalSpy shown(&detail, &TDetailView::Shown);
    detail.ShowSeed(42);
    QTRY_VERIFY_WITH_TIMEOUT(shown.count() >= 1, 10000);
    QCOMPARE(detail.Stats()->Seed, 42);
    const auto map = MapOf(42);
    QCOMPARE(detail.Stats()->Counts, MapStatsOf(*map, 42).Counts);
    QCOMPARE(detail.SaveAs(Path("vorlune-42.png")).result(), QString());
    QCOMPARE(detail.SaveAs(Path("vorlune-42.bmp")).result(), QString());
    const auto png = EncodePng(MapPicture(*map));
    const auto bmp = EncodeBmp(MapPicture(*map));
    QCOMPARE(ReadAll(Path("vorlune-42.png")),
             QByteArray(reinterpret_cast<const char*>(png.data()), png.size()));
    QCOMPARE(ReadAll(Path("vorlune-42.bmp")),
             QByteArray(reinterpret_cast<const char*>(bmp.data()), bmp.size()));
    QImage decoded(Path("vorlune-42.png"));  // another reader agrees
    QCOMPARE(decoded.size(), QSize(PictureWidth, PictureHeight));

    QVERIFY(WriteRaw(Path("old.bmp"), "old contents"));
    QString message;
    {
      TFileSizeLimit limit(4096);
      message = detail.SaveAs(Path("old.bmp")).result();
    }
    QCOMPARE(message, "ファイル \"" + Path("old.bmp") +
                          "\" に書き込めません。File too large");
    QCOMPARE(ReadAll(Path("old.bmp")), QByteArray("old contents"));
  }

  // The panel's filters are the tool's: a bad region is refused with the
  // tool's words, before any search starts.
  void panelSearchesAsTheToolDoes() {
    TFavourites favourites(Path("f.txt"));
    TAtlasWindow window(&favourites);
    const TAtlasSearch search = window.SearchOfPanel(false);
    QCOMPARE(search.Range.First, int64_t{0});
    QCOMPARE(search.Range.Last, int64_t{999999});
    // No condition at first: a ranking ranks every world in the range, the
    // record world with 4,028 sea cells among them.
    QCOMPARE(window.findChild<QTableWidget*>()->rowCount(), 0);
    QVERIFY(search.Filter.Bounds.empty());
    window.findChild<QLineEdit*>("first")->setText("4778000");
    window.findChild<QLineEdit*>("last")->setText("4778020");
    auto* rank = window.findChild<QComboBox*>("rank");
    rank->setCurrentIndex(rank->findData(QString("desert")));
    window.findChild<QSpinBox*>("top")->setValue(1);
    window.StartSearch(false);
    QVERIFY(Finishes(*window.Runner()));
    QCOMPARE(SeedsOf(window.Runner()->Found()), std::vector<int32_t>{4778012});
    window.GoTo("$10");
    QCOMPARE(window.Wall()->SelectedPosition(),
             std::optional<int64_t>(int64_t{16} - INT32_MIN));
  }

  // A condition of and, or and not in the panel finds what find --where
  // finds with the same bounds; a mistake says its column; the condition is
  // kept in the settings.
  void panelTakesACondition() {
    TFavourites favourites(Path("f.txt"));
    TAtlasWindow window(&favourites);
    window.findChild<QLineEdit*>("first")->setText("-3000");
    window.findChild<QLineEdit*>("last")->setText("3000");
    const QString where =
        "desert >= 140 and (ice <= 60 or islands >= 28) and not lakes = 0 or "
        "largest_land_x <= 20 and continents >= 3";
    window.findChild<QLineEdit*>("where")->setText(where);
    window.StartSearch(false);
    QVERIFY(Finishes(*window.Runner()));
    TSearchFilter filter;
    filter.Where =
        std::make_shared<const TCondition>(ParseWhere(where.toStdString()));
    TSeedMatcher matcher(filter);
    std::vector<int32_t> expected;
    for (int32_t seed = -3000; seed <= 3000; ++seed)
      if (matcher.Match(seed)) expected.push_back(seed);
    QVERIFY(expected.size() > 10);
    QCOMPARE(SeedsOf(window.Runner()->Found()), expected);

    window.findChild<QLineEdit*>("where")->setText(
        "desert >= 150 andd ice < 3");
    try {
      window.SearchOfPanel(false);
      QFAIL("a condition that is none searched");
    } catch (const std::exception& e) {
      QVERIFY2(QString(e.what()).contains("の 15 文字目から先が条件式として"),
               e.what());
    }
    window.findChild<QLineEdit*>("where")->setText(where);
    QSettings settings(Path("settings.ini"), QSettings::IniFormat);
    window.findChild<TSearchPanel*>()->Save(settings);
    TAtlasWindow again(&favourites);
    again.findChild<TSearchPanel*>()->Restore(settings);
    QCOMPARE(again.findChild<QLineEdit*>("where")->text(), where);
  }

  // Rows grouped into "any of" and "none of" find what find --where finds
  // with their condition, which the panel shows as the search's one text;
  // the search saved as a file and opened as a link reopens as it was, and
  // a hostile link runs nothing.
  void panelGroupsConditionsAndSharesItsSearch() {
    TFavourites favourites(Path("f.txt"));
    TAtlasWindow window(&favourites);
    window.findChild<QLineEdit*>("first")->setText("-2000");
    window.findChild<QLineEdit*>("last")->setText("2000");
    auto* bounds = window.findChild<QTableWidget*>();
    const struct {
      int Measure, Low, High, Group;
    } rows[] = {{tcDesert, 140, 6144, TSearchPanel::kAnyOf},
                {tcIce, 100, 6144, TSearchPanel::kAnyOf},
                {msLakes, 0, 0, TSearchPanel::kNoneOf},
                {tcSea, 0, 4300, TSearchPanel::kAllOf}};
    for (const auto& r : rows) {
      AddCondition(window);
      const int row = bounds->rowCount() - 1;
      auto* measure = static_cast<QComboBox*>(bounds->cellWidget(row, 0));
      measure->setCurrentIndex(measure->findData(r.Measure));
      static_cast<QSpinBox*>(bounds->cellWidget(row, 1))->setValue(r.Low);
      static_cast<QSpinBox*>(bounds->cellWidget(row, 2))->setValue(r.High);
      auto* group = static_cast<QComboBox*>(bounds->cellWidget(row, 4));
      group->setCurrentIndex(group->findData(r.Group));
    }
    const QString text =
        "range=-2000..2000; where=sea <= 4300 and (desert >= 140 or ice >= "
        "100) and not lakes <= 0";
    QCOMPARE(window.findChild<QLabel*>("searchText")->text(), text);
    window.StartSearch(false);
    QVERIFY(Finishes(*window.Runner()));
    TSearchFilter filter;
    filter.Where = std::make_shared<const TCondition>(ParseWhere(
        "sea <= 4300 and (desert >= 140 or ice >= 100) and not lakes = 0"));
    TSeedMatcher matcher(filter);
    std::vector<int32_t> expected;
    for (int32_t seed = -2000; seed <= 2000; ++seed)
      if (matcher.Match(seed)) expected.push_back(seed);
    QVERIFY(expected.size() > 10);
    QCOMPARE(SeedsOf(window.Runner()->Found()), expected);

    // Saved, and opened in another window: the same search, the same worlds.
    QCOMPARE(window.SaveSearch(Path("search.txt")).result(), QString());
    QCOMPARE(ReadAll(Path("search.txt")), (text + "\n").toUtf8());
    TAtlasWindow again(&favourites);
    QCOMPARE(again.OpenSearchFile(Path("search.txt")), QString());
    QVERIFY(Finishes(*again.Runner()));
    QCOMPARE(SeedsOf(again.Runner()->Found()), expected);
    QCOMPARE(again.findChild<QLabel*>("searchText")->text(), text);
    // As the page's link, and back to a link of that page.
    const QString page = "https://example.org/vorlune/";
    const QString link = page + "#find=" + QUrl::toPercentEncoding(text);
    TAtlasWindow linked(&favourites);
    QCOMPARE(linked.OpenSearch(link), QString());
    QVERIFY(Finishes(*linked.Runner()));
    QCOMPARE(SeedsOf(linked.Runner()->Found()), expected);
    QCOMPARE(linked.SearchLink(), link);
    QCOMPARE(again.SearchLink(), text);  // no page yet: the text alone
    // Hostile or foreign links: refused with a word, nothing run.
    for (const QString& bad :
         {page + "#find=range%3D0..9%3B%20bogus%3D1",
          page + "#find=" + QUrl::toPercentEncoding("range=0..9; where=sea <"),
          QString("range=0..9; nearest=3; like=4"),
          page + "#find=" + QString(30000, 'a')}) {
      TAtlasWindow fresh(&favourites);
      const QString said = fresh.OpenSearch(bad);
      QVERIFY2(!said.isEmpty(), qPrintable(bad.left(80)));
      QVERIFY(!fresh.Runner()->Running());
      QCOMPARE(fresh.findChild<QLineEdit*>("first")->text(), QString("0"));
    }
    QVERIFY(!TAtlasWindow(&favourites)
                 .OpenSearchFile(Path("no-such-search.txt"))
                 .isEmpty());
  }

  // The worlds with the fewest of a measure, from the panel: the driver's
  // answer in rank order, and the status says what the K-th has.
  void panelFindsTheTopWorlds() {
    TFavourites favourites(Path("f.txt"));
    TAtlasWindow window(&favourites);
    window.findChild<QLineEdit*>("first")->setText("-2000");
    window.findChild<QLineEdit*>("last")->setText("2000");
    auto* rank = window.findChild<QComboBox*>("rank");
    rank->setCurrentIndex(rank->findData(QString("-islands")));
    window.findChild<QSpinBox*>("top")->setValue(6);
    TAtlasSearch search = window.SearchOfPanel(false);
    QCOMPARE(search.Top, std::optional<int64_t>(6));
    QCOMPARE(search.By, int{msIslands});
    QVERIFY(search.Fewest);
    TSearchDriver driver(search);
    QVERIFY(driver.Run());
    std::vector<int32_t> expected;
    for (const TMapStats& stats : driver.Kept()) expected.push_back(stats.Seed);
    QCOMPARE(expected.size(), size_t{6});

    QSignalSpy progress(window.Runner(), &TSearchRunner::Progress);
    window.StartSearch(false);
    QVERIFY(Finishes(*window.Runner()));
    QCOMPARE(SeedsOf(window.Runner()->Found()), expected);
    QTRY_VERIFY(window.StatusText().contains("6 位の島"));

    // Kept as the tool's CSV, in rank order, which opens as a seed list.
    QCOMPARE(window.SaveResults(Path("found.csv")).result(), QString());
    const QList<QByteArray> lines = ReadAll(Path("found.csv")).split('\n');
    QCOMPARE(
        lines.front(),
        QByteArray(StatsHeader(TOutputFormat::Csv, true).c_str()).trimmed());
    QCOMPARE(lines.size(), qsizetype{6 + 2});  // and the last line's end
    QCOMPARE(ReadSeedList(QFile::encodeName(Path("found.csv")).toStdString()),
             expected);
  }

  // The rarest worlds and those of the highest score, from the panel: the
  // driver's answer (the tool's, held to a brute-force ranking in its
  // tests), the score's kept in the settings; a score that is none says
  // where.
  void panelRanksByRarityAndAScore() {
    TFavourites favourites(Path("f.txt"));
    TAtlasWindow window(&favourites);
    window.findChild<QLineEdit*>("first")->setText("-1000");
    window.findChild<QLineEdit*>("last")->setText("1000");
    auto* rank = window.findChild<QComboBox*>("rank");
    auto* score = window.findChild<QLineEdit*>("score");
    window.findChild<QSpinBox*>("top")->setValue(7);
    QTRY_VERIFY_WITH_TIMEOUT(window.Detail()->Census() != nullptr, 30000);
    for (const QString& by : {QString("rarity"), QString("score")}) {
      rank->setCurrentIndex(rank->findData(by));
      score->setText("desert + 2 * ice - 3 * continents");
      TAtlasSearch search = window.SearchOfPanel(false);
      QCOMPARE(search.Rarest, by == "rarity");
      TSearchDriver driver(search);
      QVERIFY(driver.Run());
      std::vector<int32_t> expected;
      for (const TMapStats& s : driver.Kept()) expected.push_back(s.Seed);
      if (by == "score") {  // ranked by hand
        std::vector<std::pair<int, int32_t>> all;
        auto map = std::make_unique<TGenMap>();
        for (int32_t seed = -1000; seed <= 1000; ++seed) {
          map->GenerateAnew(seed);
          const TShape shape = ShapeOfTerrain(*map);
          all.emplace_back(
              -(TerrainCount(*map, tcDesert) + 2 * TerrainCount(*map, tcIce) -
                3 * shape.Continents),
              seed);
        }
        std::sort(all.begin(), all.end());
        std::vector<int32_t> byHand;
        for (size_t i = 0; i < 7; ++i) byHand.push_back(all[i].second);
        QCOMPARE(expected, byHand);
      }
      window.StartSearch(false);
      QVERIFY(Finishes(*window.Runner()));
      QCOMPARE(SeedsOf(window.Runner()->Found()), expected);
      QTRY_VERIFY(window.StatusText().contains(
          by == "score" ? "7 位の得点" : "7 位の同じほど珍しい世界の数"));
      // Saved as the tool's CSV, with what the worlds were ranked by.
      QCOMPARE(window.SaveResults(Path("ranked.csv")).result(), QString());
      const QList<QByteArray> lines = ReadAll(Path("ranked.csv")).split('\n');
      QCOMPARE(lines.front(), QByteArray(StatsHeader(TOutputFormat::Csv, true,
                                                     false, search.RankColumn())
                                             .c_str())
                                  .trimmed());
      QCOMPARE(lines.size(), qsizetype{7 + 2});
    }
    QSettings settings(Path("score.ini"), QSettings::IniFormat);
    window.findChild<TSearchPanel*>()->Save(settings);
    TAtlasWindow again(&favourites);
    again.findChild<TSearchPanel*>()->Restore(settings);
    QCOMPARE(again.findChild<QLineEdit*>("score")->text(),
             QString("desert + 2 * ice - 3 * continents"));
    QCOMPARE(again.findChild<QComboBox*>("rank")->currentData().toString(),
             QString("score"));
    score->setText("desert + 2 *");
    try {
      window.SearchOfPanel(false);
      QFAIL("a score that is none searched");
    } catch (const std::exception& e) {
      QVERIFY2(QString(e.what()).contains("の 13 文字目から先が得点の式として"),
               e.what());
    }
  }

  // The wall's "記録" are the census's record holders, each world once,
  // which the order box sorts; a census without them says so.
  void theWallShowsTheRecordHolders() {
    TFavourites favourites(Path("f.txt"));
    TAtlasWindow window(&favourites);
    auto census = std::make_shared<TCensus>();
    census->Rule.Seeds = {0, 499};
    census->KeepRecords(2);
    auto map = std::make_unique<TGenMap>();
    for (int32_t seed = 0; seed < 500; ++seed) {
      map->GenerateAnew(seed);
      TMapStats stats = MapStatsOf(*map, seed);
      stats.Shape = ShapeOfTerrain(*map);
      census->Add(stats, seed);
    }
    census->Next = 500;
    std::vector<int32_t> expected;
    for (int m = 0; m < MeasureCount; ++m)
      for (const auto* side : {&census->Most[m], &census->Fewest[m]})
        for (const auto& e : side->Sorted())
          if (std::find(expected.begin(), expected.end(), e.Seed) ==
              expected.end())
            expected.push_back(e.Seed);
    // The census the window reads itself is in, then this one.
    QTRY_VERIFY_WITH_TIMEOUT(window.Detail()->Census() != nullptr, 30000);
    window.Detail()->UseCensus(census);
    auto* source = window.findChild<QComboBox*>("source");
    source->setCurrentIndex(TWallSource::Records);
    emit source->activated(TWallSource::Records);
    QCOMPARE(window.Wall()->List().Seeds(), expected);
    QVERIFY(window.StatusText().isEmpty() ||
            !window.StatusText().contains("ありません"));
    // Sorted by desert, the most first: the desert records lead.
    window.SetOrder({TListOrder::ByMeasure, tcDesert, false});
    const int most = census->Most[tcDesert].Sorted().front().Payload.Value;
    const auto desertOfFirst = [&] {
      if (window.Wall()->List().Count() == 0) return -1;
      map->GenerateAnew(window.Wall()->List().SeedAt(0));
      return TerrainCount(*map, tcDesert);
    };
    QTRY_COMPARE_WITH_TIMEOUT(desertOfFirst(), most, 10000);
    auto plain = std::make_shared<TCensus>(*census);
    plain->KeepRecords(0);
    window.Detail()->UseCensus(plain);
    QCOMPARE(window.Wall()->List().Count(), int64_t{0});
  }

  // Results sorted by a measure, least first, and by rarity: the wall's
  // order is sorting every world's stats (ties in the order found), the
  // CSV follows it, and the order found comes back. Both orders are kept
  // in the settings.
  void resultsSortedByAMeasureOrRarity() {
    TFavourites favourites(Path("f.txt"));
    QSettings settings(Path("sorted.ini"), QSettings::IniFormat);
    {
      TAtlasWindow window(&favourites);
      window.resize(700, 500);
      window.findChild<QLineEdit*>("first")->setText("-3000");
      window.findChild<QLineEdit*>("last")->setText("3000");
      window.SetMaxFound(400);
      window.StartSearch(false);  // the panel's default conditions
      QVERIFY(Finishes(*window.Runner()));
      const std::vector<int32_t> found = SeedsOf(window.Runner()->Found());
      QVERIFY(found.size() > 50);
      QTRY_VERIFY(window.Detail()->Census() != nullptr);

      struct TCase {
        QString Title;
        TListOrder Order;
        std::function<double(const TMapStats&)> Key;
      };
      const TCensus& census = *window.Detail()->Census();
      const TCase cases[] = {
          {"砂漠の少ない順",
           {TListOrder::ByMeasure, tcDesert, true},
           [](const TMapStats& s) { return s.Counts[tcDesert]; }},
          {"島の多い順",
           {TListOrder::ByMeasure, msIslands, false},
           [](const TMapStats& s) { return -s.Shape->Islands; }},
          {"珍しい順",
           {TListOrder::ByRarity},
           [&](const TMapStats& s) {
             return Headline(RarityOf(census, s)).Rarest();
           }},
      };
      for (const TCase& c : cases) {
        std::vector<std::pair<double, size_t>> keyed;
        for (size_t i = 0; i < found.size(); ++i) {
          const auto map = MapOf(found[i]);
          TMapStats stats = MapStatsOf(*map, found[i]);
          stats.Shape = ShapeOfTerrain(*map);
          keyed.push_back({c.Key(stats), i});
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](auto& a, auto& b) { return a.first < b.first; });
        std::vector<int32_t> expected;
        for (const auto& [key, i] : keyed) expected.push_back(found[i]);
        PickOrder(window, c.Title);  // in the box, as the user picks it
        QCOMPARE(window.Order(), c.Order);
        QTRY_COMPARE_WITH_TIMEOUT(window.Wall()->List().Seeds(), expected,
                                  30000);
        QCOMPARE(window.Wall()->SelectedPosition(), std::optional<int64_t>(0));
        QCOMPARE(window.SaveResults(Path("sorted.csv")).result(), QString());
        QCOMPARE(
            ReadSeedList(QFile::encodeName(Path("sorted.csv")).toStdString()),
            expected);
      }
      window.SetOrder({TListOrder::ByMeasure, msLakes, true});
      window.SaveSettings(settings);
      window.SetOrder({});
      QCOMPARE(window.Wall()->List().Seeds(), found);
    }
    settings.sync();
    TAtlasWindow window(&favourites);
    window.RestoreSettings(settings);
    QCOMPARE(window.Order(),
             (TListOrder{TListOrder::ByMeasure, msLakes, true}));
    QCOMPARE(window.findChild<QComboBox*>("order")->currentText(),
             QString("湖の少ない順"));
  }

  // Two worlds side by side and laid over each other: the distance is the
  // one `--like` measures, the overlay is the picture's, and the cell under
  // the pointer is read out with both classes.
  void twoWorldsCompared() {
    TFavourites favourites(Path("f.txt"));
    TAtlasWindow window(&favourites);
    window.ShowSource(TWallSource::AllWorlds);
    // Waited for by its stats, not a signal: a job done before its
    // continuation is attached shows the world at once.
    window.Wall()->ShowPosition(int64_t{12} - INT32_MIN);
    QTRY_VERIFY(window.Detail()->Stats() &&
                window.Detail()->Stats()->Seed == 12);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.findChild<QPushButton*>("compare")->click();
    TCompareView* compare = window.Compare();
    // Docked beside the detail, in front, in the window's own font.
    QVERIFY(compare->isVisible() && !window.CompareDock()->isFloating());
    QCOMPARE(window.dockWidgetArea(window.CompareDock()),
             Qt::RightDockWidgetArea);
    QCOMPARE(compare->font(), window.font());
    QCOMPARE(compare->First(), std::optional<int32_t>(12));
    QSignalSpy shown(compare, &TCompareView::Shown);
    window.Wall()->ShowPosition(int64_t{2259388} - INT32_MIN);
    QCOMPARE(compare->Second(), std::optional<int32_t>(2259388));
    QTRY_VERIFY(compare->Distance().has_value());
    const auto first = MapOf(12), second = MapOf(2259388);
    QCOMPARE(*compare->Distance(),
             SketchDistance(TSketch::OfMap(*first), *second));
    QVERIFY(*compare->Distance() > 0);
    QVERIFY2(!compare->SummaryText().contains("--"),  // plain words
             qPrintable(compare->SummaryText()));
    QVERIFY(compare->SummaryText().contains(
        QLocale().toString(*compare->Distance())));
    QCOMPARE(compare->Difference(),
             ImageOf(DifferencePicture(*first, *second)));
    // Both worlds' measures, the tool's, and the classes' colours.
    auto* measures = compare->findChild<QTableWidget*>("measures");
    TMapStats stats[2] = {MapStatsOf(*first, 12), MapStatsOf(*second, 2259388)};
    stats[0].Shape = ShapeOfTerrain(*first);
    stats[1].Shape = ShapeOfTerrain(*second);
    const auto a = MeasuresOf(stats[0]), b = MeasuresOf(stats[1]);
    for (int m = 0; m < MeasureCount; ++m) {
      QCOMPARE(measures->item(m, 1)->text(), QLocale().toString(a[m]));
      QCOMPARE(measures->item(m, 2)->text(), QLocale().toString(b[m]));
      QCOMPARE(measures->item(m, 3)->text().remove('+'),
               QLocale().toString(b[m] - a[m]));
      QCOMPARE(measures->item(m, 0)->icon().isNull(), m >= TerrainClassCount);
    }
    // The overlay as large as the view allows, up to 6 pixels a cell: at
    // 1280 x 720 the comparison once scrolled sideways.
    auto* overlay = compare->findChild<QWidget*>("difference");
    QVERIFY(overlay->width() <= PictureWidth &&
            overlay->width() <= compare->width());
    QVERIFY(std::abs(overlay->height() * MapWidth -
                     overlay->width() * MapHeight) < MapWidth);
    auto* cell = compare->findChild<QLabel*>("cell");
    for (const QPoint at : {QPoint(0, 0), QPoint(95, 63), QPoint(40, 20)}) {
      PointAtCell(overlay, at, Qt::NoButton,
                  overlay->width() / double{MapWidth});
      QCOMPARE(cell->text(),
               QString("x %1, y %2: %3 / %4")
                   .arg(at.x())
                   .arg(at.y())
                   .arg(MeasureTitle(first->Terrain[at.x()][at.y()]),
                        MeasureTitle(second->Terrain[at.x()][at.y()])));
    }
    // While the comparison is open, behind the detail's tab too, the next
    // world chosen is its second; once closed, none is.
    window.findChild<QDockWidget*>("world")->raise();
    QCoreApplication::processEvents();
    window.Wall()->ShowPosition(int64_t{7} - INT32_MIN);
    QCOMPARE(compare->Second(), std::optional<int32_t>(7));
    window.CompareDock()->close();
    window.Wall()->ShowPosition(int64_t{8} - INT32_MIN);
    QCOMPARE(compare->Second(), std::optional<int32_t>(7));
  }

  // The colour-blind palette in the views: the detail's map, the legend,
  // a contact sheet; saved pictures keep the window's colours; the choice
  // is kept in the settings.
  void theColourBlindPalette() {
    TFavourites favourites(Path("cb.txt"));
    favourites.Set(2259388, true);
    QSettings settings(Path("palette.ini"), QSettings::IniFormat);
    const auto map = MapOf(2259388);
    const auto classAt = [&](QPoint cell) {
      return map->Terrain[cell.x()][cell.y()];
    };
    {
      TAtlasWindow window(&favourites);
      window.resize(700, 500);
      window.ShowSource(TWallSource::Favourites);
      window.findChild<QAction*>("colourBlind")->trigger();
      QCOMPARE(ViewPalette(), TPalette::ColourBlind);
      // The detail drawn again in the new colours (until then, a census
      // read meanwhile may show the world once more as it was).
      window.Detail()->ShowSeed(2259388);
      const auto pixelOf = [&](QPoint cell) {
        return QColor(window.Detail()->Map()->pixmap().toImage().pixel(
            cell * 6 + QPoint(2, 2)));
      };
      for (const QPoint cell : {QPoint(0, 0), QPoint(50, 30), QPoint(95, 63)}) {
        const TColor c = ColourBlindColors[classAt(cell)];
        QTRY_COMPARE(pixelOf(cell), QColor(c.R, c.G, c.B));
      }
      QCOMPARE(window.SaveContactSheet(Path("cb.png")).result(), QString());
      const QImage sheet(Path("cb.png"));
      const TColor c = ColourBlindColors[classAt({40, 30})];
      QCOMPARE(QColor(sheet.pixel(8 + 80, 24 + 8 + 60)), QColor(c.R, c.G, c.B));
      QCOMPARE(window.Detail()->SaveAs(Path("cb.bmp")).result(), QString());
      QCOMPARE(ReadAll(Path("cb.bmp")), QByteArray::fromStdString([&] {
                 const auto b = EncodeBmp(MapPicture(*map));
                 return std::string(b.begin(), b.end());
               }()));
      window.SaveSettings(settings);
      window.SetColourBlind(false);
    }
    settings.sync();
    TAtlasWindow window(&favourites);
    window.RestoreSettings(settings);
    QCOMPARE(ViewPalette(), TPalette::ColourBlind);
    window.SetColourBlind(false);
    favourites.LastSave().waitForFinished();
  }

  // A fast stroke is one line, not dabs; strokes, fills, clearing and
  // loading are undone and redone in order.
  void sketchStrokesAndUndo() {
    TSketchPad pad;
    pad.resize(pad.sizeHint());
    QCOMPARE(pad.CellPixels(), 5.0);
    pad.SetPenSize(1);
    pad.SetInk(tcPlain);
    const auto at = [](int x, int y) {
      return QPointF((x + 0.5) * 5, (y + 0.5) * 5);
    };
    const auto send = [&](QEvent::Type type, QPointF where,
                          Qt::MouseButtons buttons) {
      QMouseEvent event(type, where, pad.mapToGlobal(where), Qt::LeftButton,
                        buttons, Qt::NoModifier);
      QCoreApplication::sendEvent(&pad, &event);
    };
    send(QEvent::MouseButtonPress, at(10, 10), Qt::LeftButton);
    send(QEvent::MouseMove, at(40, 20), Qt::LeftButton);  // one leap
    send(QEvent::MouseButtonRelease, at(40, 20), Qt::NoButton);
    int painted = 0;
    for (int x = 10; x <= 40; ++x) {
      const int y = 10 + ((x - 10) * 10 + 15) / 30;
      QCOMPARE(pad.Sketch().Cell[x][y], uint8_t{tcPlain});
    }
    for (const auto& column : pad.Sketch().Cell)
      for (const uint8_t cell : column) painted += cell == tcPlain;
    QCOMPARE(painted, 31);  // the line, and nothing else
    const TSketch stroke = pad.Sketch();
    pad.SetFill(true);
    pad.SetInk(tcSea);
    send(QEvent::MouseButtonPress, at(0, 0), Qt::LeftButton);
    const TSketch filled = pad.Sketch();
    QCOMPARE(filled.Cell[0][0], uint8_t{tcSea});
    pad.Clear();
    QCOMPARE(pad.Sketch().Cell[20][13], uint8_t{TSketch::DontCare});
    pad.Undo();
    QCOMPARE(pad.Sketch().Checksum(), filled.Checksum());
    pad.Undo();
    QCOMPARE(pad.Sketch().Checksum(), stroke.Checksum());
    pad.Undo();
    QCOMPARE(pad.Sketch().Cell[20][13], uint8_t{TSketch::DontCare});
    QVERIFY(!pad.CanUndo());
    pad.Redo();
    pad.Redo();
    QCOMPARE(pad.Sketch().Checksum(), filled.Checksum());
    pad.SetSketch(stroke);  // a new edit forgets what could be redone
    QVERIFY(!pad.CanRedo());
    pad.Undo();
    QCOMPARE(pad.Sketch().Checksum(), filled.Checksum());
  }

  // The panel refuses what no world can match before a search starts, in
  // the window's words: no command-line syntax.
  void panelRefusesWhatCannotMatch_data() {
    QTest::addColumn<QString>("region");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<QString>("message");
    QTest::newRow("region")
        << "abc" << 0 << 6144 << "条件 1: 領域 \"abc\" は X0..X1,Y0..Y1 の形";
    QTest::newRow("region off the map")
        << "0..96,0..63" << 0 << 6144 << "条件 1: 領域 \"0..96,0..63\"";
    QTest::newRow("min above max")
        << "" << 5000 << 3800 << "条件 1: 最小 5000 が最大 3800 より大きい";
    QTest::newRow("fine") << "0..47,0..63" << 0 << 3800 << "";
  }
  void panelRefusesWhatCannotMatch() {
    QFETCH(QString, region);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(QString, message);
    TFavourites favourites(Path("f.txt"));
    TAtlasWindow window(&favourites);
    auto* bounds = window.findChild<QTableWidget*>();
    AddCondition(window);
    QVERIFY(bounds && bounds->rowCount() == 1);
    static_cast<QSpinBox*>(bounds->cellWidget(0, 1))->setValue(low);
    static_cast<QSpinBox*>(bounds->cellWidget(0, 2))->setValue(high);
    bounds->item(0, 3)->setText(region);
    const QString error = PanelError(window);
    if (message.isEmpty()) {
      QCOMPARE(error, QString());
    } else {
      QVERIFY2(error.startsWith(message), qPrintable(error));
      QVERIFY(!error.contains("--"));
      QVERIFY(!error.contains("the region"));
    }
  }

  // The tool's own output opens as a list (its seed column), plain lists
  // too; a bad line is named in the window's words.
  void seedListsOfEveryKind_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("problem");
    QTest::newRow("plain") << QByteArray("# mine\n3\n-7\n$10\n") << "";
    QTest::newRow("csv") << QByteArray(
                                "seed,sea,plain,forest,mountain,ice,desert,"
                                "checksum\n3,1,1,1,1,1,1,0\n-7,1,1,1,1,1,1,0\n"
                                "16,1,1,1,1,1,1,0\n")
                         << "";
    QTest::newRow("json") << QByteArray(
                                 "{\"seed\":3,\"sea\":1}\n{\"seed\":-7}\n"
                                 "{\"seed\":16,\"sea\":4}\r\n")
                          << "";
    QTest::newRow("bad line") << QByteArray("3\nbanana\n")
                              << "の 2 行目: 'banana' は整数ではありません.";
    QTest::newRow("binary")
        << QByteArray("3\n\0\n", 4) << "の 2 行目に NUL バイトがあります";
  }
  void seedListsOfEveryKind() {
    QFETCH(QByteArray, text);
    QFETCH(QString, problem);
    QVERIFY(WriteRaw(Path("list.txt"), text));
    TFavourites favourites(Path("f.txt"));
    TAtlasWindow window(&favourites);
    TBoxCloser boxes;
    QSignalSpy opened(&window, &TAtlasWindow::SeedListOpened);
    window.OpenSeedList(Path("list.txt"));
    QTRY_VERIFY_WITH_TIMEOUT(opened.count() >= 1, 10000);
    QCOMPARE(opened.last().at(0).toBool(), problem.isEmpty());
    if (problem.isEmpty()) {
      QCOMPARE(window.Wall()->List().Count(), int64_t{3});
      QCOMPARE(window.Wall()->List().SeedAt(1), -7);
      QCOMPARE(window.Wall()->List().SeedAt(2), 16);
    } else {
      QTRY_COMPARE(boxes.Texts().size(), 1);
      QVERIFY2(boxes.Texts()[0].contains(problem),
               qPrintable(boxes.Texts()[0]));
      QVERIFY(!boxes.Texts()[0].contains("the seed list"));
    }
  }

  // A long list is read in the background and can be cancelled.
  void aLongListCanBeCancelled() {
    QByteArray text;
    for (int i = 0; i < 2'000'000; ++i) text += QByteArray::number(i) + '\n';
    QVERIFY(WriteRaw(Path("long.txt"), text));
    TFavourites favourites(Path("f.txt"));
    TAtlasWindow window(&favourites);
    QSignalSpy opened(&window, &TAtlasWindow::SeedListOpened);
    window.OpenSeedList(Path("long.txt"));
    window.StopWork();
    QTRY_VERIFY_WITH_TIMEOUT(opened.count() >= 1, 10000);
    QCOMPARE(opened.last().at(0).toBool(), false);
    QVERIFY(window.StatusText().contains("取り消しました"));
    window.OpenSeedList(Path("long.txt"));  // and read when left alone
    QTRY_VERIFY_WITH_TIMEOUT(opened.count() >= 2, 30000);
    QCOMPARE(opened.last().at(0).toBool(), true);
    QCOMPARE(window.Wall()->List().Count(), int64_t{2'000'000});
  }

  // A sort chosen in the order box runs with 停止 at hand; Esc gives it up
  // and shows the list in its own order, and the box says so.
  void aSortCanBeStopped() {
    QByteArray text;
    for (int i = 0; i < 2'000'000; ++i) text += QByteArray::number(i) + '\n';
    QVERIFY(WriteRaw(Path("long.txt"), text));
    TFavourites favourites(Path("f.txt"));
    TAtlasWindow window(&favourites);
    window.show();
    QSignalSpy opened(&window, &TAtlasWindow::SeedListOpened);
    window.OpenSeedList(Path("long.txt"));
    QTRY_VERIFY_WITH_TIMEOUT(opened.count() >= 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(window.Detail()->Census() != nullptr, 30000);
    auto* order = window.findChild<QComboBox*>("order");
    auto* stop = window.findChild<QPushButton*>("stop");
    QVERIFY(!stop->isEnabled());
    QSignalSpy sorted(&window, &TAtlasWindow::Sorted);
    order->setFocus();
    QTest::keyClick(order, Qt::Key_End);  // 珍しい順, as the user picks it
    QCOMPARE(order->currentText(), QString("珍しい順"));
    QCOMPARE(window.Order().Kind, TListOrder::ByRarity);
    QVERIFY(stop->isEnabled());
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(order->currentText(), QString("元の順"));
    QCOMPARE(window.Order().Kind, TListOrder::Listed);
    QVERIFY(!stop->isEnabled());
    QVERIFY(window.statusBar()->currentMessage().contains("取り消しました"));
    // The sort given up never comes back over the list.
    QTest::qWait(500);
    QCOMPARE(sorted.count(), 0);
    QCOMPARE(window.Wall()->List().Count(), int64_t{2'000'000});
    QCOMPARE(window.Wall()->List().SeedAt(1), 1);
  }

  // The status bar speaks of the list shown: a search's end and a sort are
  // not said of the favourites shown after them.
  void theStatusBarForgetsTheListBefore() {
    TFavourites favourites(Path("f.txt"));
    TAtlasWindow window(&favourites);
    window.findChild<QLineEdit*>("last")->setText("200");
    window.StartSearch(false);
    QVERIFY(Finishes(*window.Runner()));
    QVERIFY(window.StatusText().contains("完了"));
    PickOrder(window, "砂漠の多い順");
    // The sorts given up on the way down the box may still be running in
    // the pool (slowly under a sanitizer): waited for, not timed.
    QTRY_VERIFY_WITH_TIMEOUT(
        window.statusBar()->currentMessage().contains("並べ替えました"),
        120000);
    window.ShowSource(TWallSource::Favourites);
    QCOMPARE(window.StatusText(), QString());
    QCOMPARE(window.statusBar()->currentMessage(), QString());
  }

  // Reaching the most results a search keeps is said so, not "stopped";
  // the best result is chosen when the search ends.
  void theCapIsNamed() {
    TFavourites favourites(Path("f.txt"));
    TAtlasWindow window(&favourites);
    window.SetMaxFound(5);
    QSignalSpy finished(window.Runner(), &TSearchRunner::Finished);
    window.StartSearch(false);
    QVERIFY(finished.wait(60000));
    QCOMPARE(window.Runner()->Found().size(), size_t{5});
    QVERIFY2(window.StatusText().contains("上限の 5 個に達したので止めました"),
             qPrintable(window.StatusText()));
    QCOMPARE(window.Wall()->SelectedPosition(), std::optional<int64_t>(0));
  }

  // Worlds like a seed come nearest first, whatever their seeds.
  void likeResultsComeNearestFirst() {
    TSearchRunner runner;
    TAtlasSearch search;
    search.Range.First = 0;
    search.Range.Last = 3000;
    search.Threads = 2;
    search.Filter.LikeSeed = 12;
    search.Within = 3100;
    runner.Start(search);
    QVERIFY(Finishes(runner));
    const std::vector<TFoundWorld>& found = runner.Found();
    QVERIFY(found.size() > 10);
    QCOMPARE(found[0].Seed, 12);
    for (size_t i = 1; i < found.size(); ++i)
      QVERIFY(std::pair(found[i - 1].Distance, found[i - 1].Seed) <
              std::pair(found[i].Distance, found[i].Seed));
  }

  // A world's menu: copy, star, save, open in the main window, find worlds
  // like it; the page box follows the chosen world; keys for the usual.
  void worldMenuAndKeys() {
    TFavourites favourites(Path("f.txt"));
    TAtlasWindow window(&favourites);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.GoTo("-2147483639");
    QCOMPARE(window.findChild<QLineEdit*>("goTo")->text(),
             QString("-2147483639"));
    QCOMPARE(WorldFileName(-2147483639), QString("vorlune_-2147483639.png"));
    std::unique_ptr<QMenu> menu(window.MakeWorldMenu(-7));
    QStringList texts;
    for (const QAction* a : menu->actions()) texts << a->text();
    QCOMPARE(texts,
             (QStringList{"ページ -7 をコピー", "お気に入り", "画像を保存...",
                          "メインウィンドウで開く", "この世界に似た世界を探す",
                          "この世界と比べる..."}));
    menu->actions()[0]->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString("-7"));
    QVERIFY(window.statusBar()->currentMessage().contains("コピーしました"));
    menu->actions()[1]->trigger();
    QVERIFY(favourites.Contains(-7));
    menu->actions()[4]->trigger();  // like -7, over the panel's range
    QVERIFY(window.Runner()->Running());
    QTest::keyClick(&window, Qt::Key_Escape);  // stops it
    QSignalSpy finished(window.Runner(), &TSearchRunner::Finished);
    QVERIFY(!window.Runner()->Running() || finished.wait(10000));
    QVERIFY(window.StatusText().contains("停止しました") ||
            window.StatusText().contains("完了"));
    favourites.LastSave().waitForFinished();
  }

  // A rectangle dragged on the detail map becomes the region of the
  // chosen condition.
  void dragARegionOnTheMap() {
    TFavourites favourites(Path("f.txt"));
    TAtlasWindow window(&favourites);
    QSignalSpy shown(window.Detail(), &TDetailView::Shown);
    window.Detail()->ShowSeed(5);
    QTRY_VERIFY_WITH_TIMEOUT(shown.count() >= 1, 10000);
    QLabel* map = window.Detail()->Map();
    const auto cell = [](int x, int y) { return QPoint(x * 6 + 2, y * 6 + 2); };
    QTest::mousePress(map, Qt::LeftButton, {}, cell(10, 12));
    PointAtCell(map, {2, 3}, Qt::LeftButton);
    QTest::mouseRelease(map, Qt::LeftButton, {}, cell(2, 3));
    auto* bounds = window.findChild<QTableWidget*>();
    QCOMPARE(bounds->item(0, 3)->text(), QString("2..10,3..12"));
    QCOMPARE(PanelError(window), QString());
  }

  // In a panel as narrow as the first layout's, every column of the
  // conditions is in sight: the region was cut off and a region dragged on
  // the map could be seen only by scrolling sideways.
  void theRegionColumnIsInSight() {
    TSearchPanel panel;
    panel.resize(380, 700);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.AddBoundRow();
    panel.UseRegion({10, 95, 50, 63});
    QCoreApplication::processEvents();
    auto* bounds = panel.findChild<QTableWidget*>();
    const QHeaderView* header = bounds->horizontalHeader();
    const int end = header->sectionViewportPosition(3) + header->sectionSize(3);
    QVERIFY2(header->sectionViewportPosition(0) == 0 &&
                 end <= bounds->viewport()->width(),
             qPrintable(QString("region column ends at %1 of %2")
                            .arg(end)
                            .arg(bounds->viewport()->width())));
    QVERIFY2(bounds->fontMetrics().horizontalAdvance(
                 bounds->item(0, 3)->text()) < header->sectionSize(3),
             qPrintable(QString("the region %1 in a column of %2 (%3 %4 %5 %6)")
                            .arg(bounds->fontMetrics().horizontalAdvance(
                                bounds->item(0, 3)->text()))
                            .arg(header->sectionSize(3))
                            .arg(header->sectionSize(0))
                            .arg(header->sectionSize(1))
                            .arg(header->sectionSize(2))
                            .arg(header->sectionSize(4))));
  }

  // What the user set up comes back in the next run.
  void settingsAreKept() {
    TFavourites favourites(Path("f.txt"));
    QSettings settings(Path("settings.ini"), QSettings::IniFormat);
    TSketch sketch;
    {
      TAtlasWindow window(&favourites);
      window.resize(700, 500);  // within the test's screen
      window.findChild<QLineEdit*>("first")->setText("-500");
      AddCondition(window);
      auto* bounds = window.findChild<QTableWidget*>();
      static_cast<QSpinBox*>(bounds->cellWidget(0, 1))->setValue(123);
      bounds->item(0, 3)->setText("1..2,3..4");
      window.Pad()->SetInk(tcIce);
      window.Pad()->Clear();
      sketch = window.Pad()->Sketch();
      sketch.Cell[5][6] = tcIce;
      window.Pad()->SetSketch(sketch);
      window.findChild<QComboBox*>("zoom")->setCurrentIndex(1);  // 2×
      window.GoTo("777");
      window.SaveSettings(settings);
    }
    settings.sync();
    TAtlasWindow window(&favourites);
    window.RestoreSettings(settings);
    QCOMPARE(window.size(), QSize(700, 500));
    QCOMPARE(window.findChild<QLineEdit*>("first")->text(), QString("-500"));
    auto* bounds = window.findChild<QTableWidget*>();
    QCOMPARE(static_cast<QSpinBox*>(bounds->cellWidget(0, 1))->value(), 123);
    QCOMPARE(bounds->item(0, 3)->text(), QString("1..2,3..4"));
    QCOMPARE(window.Pad()->Sketch().Checksum(), sketch.Checksum());
    QCOMPARE(window.findChild<QComboBox*>("zoom")->currentIndex(), 1);
    const auto selected = window.Wall()->SelectedPosition();
    QVERIFY(selected);
    QCOMPARE(window.Wall()->List().SeedAt(*selected), 777);
  }

  // A count read from the settings is bounded before anything is built
  // from it: a huge count of conditions (36 bytes of settings.ini once
  // grew the Atlas to gigabytes) is said and replaced by the panel's own.
  void aHugeCountInTheSettingsIsRefused() {
    TFavourites favourites(Path("f.txt"));
    QFile file(Path("huge.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[search]\nconditions\\size=3000000\n");
    file.close();
    QSettings settings(Path("huge.ini"), QSettings::IniFormat);
    TAtlasWindow window(&favourites);
    window.RestoreSettings(settings);
    QCOMPARE(window.findChild<QTableWidget*>()->rowCount(), 0);
    QVERIFY2(window.StatusText().contains("3000000"),
             qPrintable(window.StatusText()));
  }

  // Favourites that are no file (a FIFO with no writer would block the
  // window) are refused at once, and kept from being overwritten; a long
  // list with repeats keeps each seed once, in its first place.
  void favouritesThatAreNoFileOrRepeat() {
    QVERIFY(mkfifo(QFile::encodeName(Path("fifo.txt")).constData(), 0600) == 0);
    TFavourites fifo(Path("fifo.txt"));
    QVERIFY(fifo.Load().contains("fifo.txt"));
    QFile list(Path("many.txt"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    for (int i = 0; i < 300'000; ++i)
      list.write(QByteArray::number(i % 100'000 * 7 - 350'000) + "\n");
    list.close();
    TFavourites many(Path("many.txt"));
    QCOMPARE(many.Load(), QString());
    QCOMPARE(many.Seeds().size(), size_t{100'000});
    QCOMPARE(many.Seeds()[1], -349'993);
    QVERIFY(many.Contains(349'993) && !many.Contains(1));
  }

  // A likeness search from a world's menu starts from no other condition
  // (it kept the panel's sea <= 3800 and found the world itself alone).
  void theMenusLikenessKeepsNoOldCondition() {
    TFavourites favourites(Path("f.txt"));
    TAtlasWindow window(&favourites);
    window.findChild<QLineEdit*>("last")->setText("3000");
    auto* bounds = window.findChild<QTableWidget*>();
    AddCondition(window);
    static_cast<QSpinBox*>(bounds->cellWidget(0, 2))->setValue(3800);  // sea
    QCOMPARE(bounds->rowCount(), 1);
    QSignalSpy finished(window.Runner(), &TSearchRunner::Finished);
    std::unique_ptr<QMenu> menu(window.MakeWorldMenu(12));
    menu->actions()[4]->trigger();
    QVERIFY(finished.wait(60000));
    QCOMPARE(bounds->rowCount(), 0);
    QVERIFY2(window.Runner()->Found().size() > 1,  // not the seed alone
             qPrintable(window.StatusText()));
    QCOMPARE(window.Runner()->Found()[0].Seed, 12);
  }

  // The pen and the fill are one choice, never both shown as chosen;
  // choosing a pen size takes the pen up again; the sketch can be made
  // from the map the detail shows; the pad takes the panel's width.
  void theSketchTools() {
    TFavourites favourites(Path("f.txt"));
    TAtlasWindow window(&favourites);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* pen = window.findChild<QToolButton*>("pen");
    auto* fill = window.findChild<QToolButton*>("fill");
    QVERIFY(pen && fill && pen->isChecked() && !fill->isChecked());
    fill->click();
    QVERIFY(fill->isChecked() && !pen->isChecked());
    window.findChild<QComboBox*>("penSize")->setCurrentIndex(0);
    QVERIFY(pen->isChecked() && !fill->isChecked());
    QSignalSpy shown(window.Detail(), &TDetailView::Shown);
    window.Detail()->ShowSeed(4778012);
    QTRY_VERIFY_WITH_TIMEOUT(shown.count() >= 1 && window.Detail()->Stats(),
                             10000);
    window.findChild<QTabWidget*>()->setCurrentIndex(1);
    window.findChild<QPushButton*>("fromMap")->click();
    auto map = std::make_unique<TGenMap>();
    map->GenerateAnew(4778012);
    QCOMPARE(window.Pad()->Sketch().Checksum(),
             TSketch::OfMap(*map).Checksum());
    window.Pad()->Undo();
    QCOMPARE(window.Pad()->Sketch().Cell[0][0], uint8_t{TSketch::DontCare});
    QCoreApplication::processEvents();
    const QWidget* panel = window.Pad()->parentWidget();
    QVERIFY2(window.Pad()->width() >= panel->width() - 40 &&
                 window.Pad()->height() * MapWidth >=
                     (window.Pad()->width() - 1) * MapHeight,
             qPrintable(QString("pad %1x%2 in %3")
                            .arg(window.Pad()->width())
                            .arg(window.Pad()->height())
                            .arg(panel->width())));
  }

  // The detail says how rare the world is by its rarest measure, from the
  // census every program uses, with the tool's shares.
  void theDetailSaysHowRare() {
    const std::optional<TCensus> census = AtlasCensus();
    if (!census) QSKIP("no census is installed");
    TFavourites favourites(Path("f.txt"));
    TDetailView detail(&favourites);
    QSignalSpy shown(&detail, &TDetailView::Shown);
    detail.ShowSeed(2259388);
    QTRY_VERIFY_WITH_TIMEOUT(
        !detail.RarityText().isEmpty() && shown.count() >= 1, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(
        detail.RarityText().startsWith(MeasureTitle(msCoast)), 20000);
    TMapStats stats = *detail.Stats();
    const TRarity rarest = Headline(RarityOf(*census, stats));
    QCOMPARE(detail.RarityText(), RarityLine(*census, rarest));
    QVERIFY2(detail.RarityText().contains("下位"),
             qPrintable(detail.RarityText()));
  }

  // The histograms take the table's width, after the first world and every
  // later one (they once shrank to 120 pixels and left half the table
  // blank).
  void theDetailsTableFillsItsWidth() {
    TFavourites favourites(Path("f.txt"));
    TDetailView detail(&favourites);
    detail.resize(700, 900);
    detail.show();
    QVERIFY(QTest::qWaitForWindowExposed(&detail));
    auto* legend = detail.findChild<QTableWidget*>("legend");
    QVERIFY(legend);
    for (const int32_t seed : {1, 4778012, -7}) {
      QSignalSpy shown(&detail, &TDetailView::Shown);
      detail.ShowSeed(seed);
      QTRY_VERIFY_WITH_TIMEOUT(shown.count() >= 1, 20000);
      QCoreApplication::processEvents();
      const QHeaderView* header = legend->horizontalHeader();
      const int numbers = header->sectionSize(0) + header->sectionSize(1) +
                          header->sectionSize(2);
      QVERIFY2(
          numbers + header->sectionSize(3) >= legend->viewport()->width() - 1,
          qPrintable(QString("seed %1: %2 + %3 in %4")
                         .arg(seed)
                         .arg(numbers)
                         .arg(header->sectionSize(3))
                         .arg(legend->viewport()->width())));
      QVERIFY(header->sectionSize(3) > legend->viewport()->width() / 3);
    }
  }

  // A share is written with three figures and never in E notation (a
  // world rarer than one in thirty million read "2.98E-06 %"), and as one
  // world in N, not as 99.99999702 % of the others.
  void rarityLinesKeepThreeFigures() {
    TCensus census;
    census.Worlds = 67108864;
    const struct {
      double AtLeast, AtMost;
      const char* Line;
    } cases[] = {{2.98e-8, 0.9, "上位 0.00000298 % (約 33,600,000 個に 1 個、"},
                 {0.0256, 0.98, "上位 2.56 % (約 39 個に 1 個、"},
                 {0.9, 0.000354, "下位 0.0354 % (約 2,820 個に 1 個、"},
                 {0, 1, "上位 0 % (数えたどの世界より多い、"}};
    for (const auto& c : cases) {
      const QString line = RarityLine(census, {tcForest, c.AtLeast, c.AtMost});
      QVERIFY2(line.startsWith(MeasureTitle(tcForest) + ": " + c.Line),
               qPrintable(line));
      QVERIFY2(!line.contains("99.9"), qPrintable(line));
    }
    // The rare, of a census whose worlds are known: their exact count; of
    // all worlds, said so with their number.
    TCensus sample, all;
    sample.Rule.Kind = TCensusRule::Sample;
    sample.Rule.Count = sample.Next = sample.Worlds = 67108864;
    all.Rule.Seeds = {INT32_MIN, INT32_MAX};
    all.Next = all.Worlds = int64_t{1} << 32;
    QCOMPARE(RarityLine(sample, {tcDesert, 2.0 / 67108864, 0.9, 268, 67108864}),
             QString("砂漠: 上位 0.00000298 % (268 以上は 2 個、標本 "
                     "67,108,864 個)"));
    QCOMPARE(RarityLine(all, {msLakes, 0.9, 3.0 / 4294967296.0, 0, all.Worlds}),
             QString("湖: 下位 0.0000000698 % (0 以下は 3 個、すべての世界 "
                     "4,294,967,296 個)"));
  }

  // Rarity from an unfinished census, or one shard of a split, says so.
  void rarityFromAPartialCensusSaysSo() {
    TCensus whole;
    whole.Rule.Seeds = {0, 9};
    whole.Next = whole.Worlds = 10;
    TCensus unfinished = whole, shard = whole;
    unfinished.Next = unfinished.Worlds = 4;
    shard.ShardIndex = 1;
    shard.ShardCount = 2;
    shard.Next = shard.Worlds = 5;
    const TRarity r{tcForest, 0.5, 0.6};
    QVERIFY(!RarityLine(whole, r).contains("途中までの統計"));
    QVERIFY(RarityLine(unfinished, r).contains("途中までの統計"));
    QVERIFY(RarityLine(shard, r).contains("途中までの統計"));
  }

  // The window's first size fits the screen it opens on.
  void theWindowFitsItsScreen() {
    TFavourites favourites(Path("f.txt"));
    TAtlasWindow window(&favourites);
    const QSize screen = window.screen()->availableGeometry().size();
    QVERIFY2(
        window.width() <= screen.width() && window.height() <= screen.height(),
        qPrintable(QString("%1x%2 on %3x%4")
                       .arg(window.width())
                       .arg(window.height())
                       .arg(screen.width())
                       .arg(screen.height())));
    // Everything within reach at 1280 x 720, and at scale factor 2 on a
    // 1600 x 1000 screen: 800 x 500 of the window's own pixels.
    const QSize least = window.minimumSizeHint();
    QVERIFY2(
        least.width() <= 800 && least.height() <= 500,
        qPrintable(
            QString("at least %1x%2").arg(least.width()).arg(least.height())));
  }

  // On a small screen (or at scale 2 on 1600 x 1000, 800 x 500 of the
  // window's pixels) the first layout leaves the wall columns of worlds:
  // the panels once took all but 100 pixels, one cut thumbnail wide.
  void aSmallScreenKeepsTheWallsColumns() {
    TFavourites favourites(Path("f.txt"));
    TAtlasWindow window(&favourites);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (QAction* a : window.findChildren<QAction*>())
      if (a->text() == "配置を元に戻す") a->trigger();
    QVERIFY(window.width() < 1200);  // the test's screen is small
    QCoreApplication::processEvents();
    QVERIFY2(window.Wall()->Columns() >= 2,
             qPrintable(QString("wall %1 px wide")
                            .arg(window.Wall()->viewport()->width())));
  }

  // Docks saved on another screen or at another scale come back as this
  // screen's first layout, not at their old widths (the search panel came
  // back at 200 px from scale 2); on the same screen as they were.
  void aLayoutFromAnotherScreenIsNotRestored() {
    TFavourites favourites(Path("f.txt"));
    QSettings settings(Path("docks.ini"), QSettings::IniFormat);
    const auto leftWidth = [](const TAtlasWindow& w) {
      return w.findChild<QDockWidget*>("find")->width();
    };
    int fresh = 0;
    {
      TAtlasWindow window(&favourites);
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      fresh = leftWidth(window);
      window.resizeDocks({window.findChild<QDockWidget*>("find")}, {fresh + 90},
                         Qt::Horizontal);
      QCoreApplication::processEvents();
      QVERIFY(std::abs(leftWidth(window) - fresh - 90) < 5);
      window.SaveSettings(settings);
    }
    for (const bool sameScreen : {true, false}) {
      if (!sameScreen) settings.setValue("window/screen", "3200x2000@2");
      TAtlasWindow window(&favourites);
      window.RestoreSettings(settings);
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      QCoreApplication::processEvents();
      QVERIFY2(
          std::abs(leftWidth(window) - (sameScreen ? fresh + 90 : fresh)) < 5,
          qPrintable(QString("%1 on the %2 screen, first %3")
                         .arg(leftWidth(window))
                         .arg(sameScreen ? "same" : "other")
                         .arg(fresh)));
    }
  }

  // A window saved on a larger screen opens within this one, wholly on it;
  // View → reset layout brings back the first layout.
  void aWindowFromALargerScreenFitsThisOne() {
    TFavourites favourites(Path("f.txt"));
    QSettings settings(Path("big.ini"), QSettings::IniFormat);
    {
      TAtlasWindow big(&favourites);
      big.setGeometry(QRect(QPoint(2000, 1500), QSize(3000, 2000)));
      big.SaveSettings(settings);
    }
    settings.sync();
    TAtlasWindow window(&favourites);
    window.RestoreSettings(settings);
    const QRect room = window.screen()->availableGeometry();
    QVERIFY2(room.contains(window.geometry()),
             qPrintable(QString("%1,%2 %3x%4 on %5x%6")
                            .arg(window.x())
                            .arg(window.y())
                            .arg(window.width())
                            .arg(window.height())
                            .arg(room.width())
                            .arg(room.height())));
    QAction* reset = nullptr;
    for (QAction* a : window.findChildren<QAction*>())
      if (a->text() == "配置を元に戻す") reset = a;
    QVERIFY(reset);
    reset->trigger();
    QVERIFY(room.contains(window.geometry()));
  }

  // Japanese by default; English, Qt's own buttons included, for an
  // English system.
  void languages() {
    TFavourites favourites(Path("f.txt"));
    const auto searchButton = [&] {
      TAtlasWindow window(&favourites);
      QStringList texts;
      for (const QPushButton* b : window.findChildren<QPushButton*>())
        texts << b->text();
      return texts;
    };
    QVERIFY(searchButton().contains("検索"));
    InstallTranslations(QLocale(QLocale::English), "vorlune-atlas");
    const QStringList english = searchButton();
    QVERIFY(english.contains("Search"));
    QVERIFY(english.contains("Find the nearest worlds"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
             QString("Cancel"));
    // Errors too: the page box's, in the window's language.
    TAtlasWindow window(&favourites);
    window.show();
    QStringList labels;
    for (const QLabel* l : window.findChildren<QLabel*>()) labels << l->text();
    QVERIFY(labels.contains("Seed "));  // not "Page", as on the page
    // The ranking and the wall's order say a measure's order in one way.
    const auto choices = [&](const char* name) {
      QStringList texts;
      const auto* box = window.findChild<QComboBox*>(name);
      for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).contains(
                QRegularExpression(" (most|least) first")))
          texts << box->itemText(i);
      return texts;
    };
    QVERIFY(choices("rank").contains("Largest land, most first"));
    QCOMPARE(choices("order"), choices("rank"));
    // The stats table shows every row whole, in English too.
    QSignalSpy shown(window.Detail(), &TDetailView::Shown);
    window.Detail()->ShowSeed(5);
    QTRY_VERIFY_WITH_TIMEOUT(shown.count() >= 1, 10000);
    auto* legend = window.Detail()->findChild<QTableWidget*>();
    QCoreApplication::processEvents();
    QVERIFY(!legend->verticalScrollBar()->isVisible());
    QVERIFY(legend->viewport()->height() >= legend->verticalHeader()->length());
    window.findChild<QLineEdit*>("first")->setText("12x");
    QCOMPARE(PanelError(window), QString("'12x' is not an integer"));
    // Nothing the English window shows is left in Japanese: every label,
    // button, choice, header, cell and tip, the rarity line and the
    // comparison included (a text the catalogue lacked once read
    // "Desert: 上位 0.0000671 % (…、a sample of …)").
    window.CompareWith(5);
    window.Wall()->ShowPosition(int64_t{7} - INT32_MIN);
    QTRY_VERIFY_WITH_TIMEOUT(window.Compare()->Distance().has_value(), 10000);
    QStringList texts;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
      texts << w->toolTip() << w->windowTitle();
      if (const auto* l = qobject_cast<const QLabel*>(w)) texts << l->text();
      if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        texts << b->text();
      if (const auto* e = qobject_cast<const QLineEdit*>(w))
        texts << e->placeholderText();
      if (const auto* c = qobject_cast<const QComboBox*>(w))
        for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
      if (const auto* t = qobject_cast<const QTableWidget*>(w))
        for (int column = 0; column < t->columnCount(); ++column) {
          if (t->horizontalHeaderItem(column))
            texts << t->horizontalHeaderItem(column)->text()
                  << t->horizontalHeaderItem(column)->toolTip();
          for (int row = 0; row < t->rowCount(); ++row)
            if (t->item(row, column)) texts << t->item(row, column)->text();
        }
      if (const auto* tabs = qobject_cast<const QTabWidget*>(w))
        for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
    }
    for (const QAction* a : window.findChildren<QAction*>())
      texts << a->text() << a->toolTip();
    texts << window.Detail()->RarityText();
    static const QRegularExpression kJapanese(
        "[\\x{3000}-\\x{30ff}\\x{4e00}-\\x{9fff}]");
    for (const QString& text : texts)
      QVERIFY2(!kJapanese.match(text).hasMatch(), qPrintable(text));
  }
};

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);  // with its thread for files
  AtlasTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "atlas_test.moc"
