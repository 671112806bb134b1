// The Atlas's speed: thumbnails made a second, on one thread and through
// the cache's worker threads, how long the interface thread takes for a
// frame of scrolling the wall while a search runs beside it, a click to
// the world in detail, and opening a list of ten million seeds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <climits>

#include "atlas/AtlasWindow.h"
#include "atlas/DetailView.h"
#include "atlas/Favourites.h"
#include "atlas/SearchRunner.h"
#include "atlas/Thumbnails.h"
#include "atlas/WorldWall.h"
#include "window/Application.h"

namespace {

// A search of all seeds on both cores, for the figures taken beside one.
void SearchAllSeeds(TSearchRunner& runner) {
  TAtlasSearch search;
  search.Range.First = INT32_MIN;
  search.Range.Last = INT32_MAX;
  search.Filter.Max[tcSea] = 3700;
  search.Threads = 2;
  runner.Start(search);
}

void BM_Thumbnail(benchmark::State& state) {
  int32_t seed = 1;
  for (auto _ : state) benchmark::DoNotOptimize(MakeThumbnail(seed++));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Thumbnail);

// A screenful of new thumbnails at a time, from asking to the last one
// arriving on the interface thread.
void BM_ThumbnailsThroughTheCache(benchmark::State& state) {
  TThumbnailCache cache;
  int ready = 0;
  QObject::connect(&cache, &TThumbnailCache::Ready, [&] { ++ready; });
  constexpr int kScreen = 200;
  int32_t next = 1'000'000;
  for (auto _ : state) {
    std::vector<int32_t> seeds(kScreen);
    for (int32_t& s : seeds) s = next++;
    cache.Want(seeds);
    ready = 0;
    for (const int32_t s : seeds) cache.Thumbnail(s);
    while (ready < kScreen)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  state.SetItemsProcessed(state.iterations() * kScreen);
}
BENCHMARK(BM_ThumbnailsThroughTheCache)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// One frame: the wall scrolled by a page, painted, and the events handled.
// With the argument 1, a search of all seeds runs on two threads meanwhile.
void BM_WallFrame(benchmark::State& state) {
  TThumbnailCache cache;
  TWorldWall wall(&cache);
  wall.resize(1000, 800);
  wall.show();
  TSearchRunner runner;
  if (state.range(0)) SearchAllSeeds(runner);
  int64_t worst = 0;
  QElapsedTimer frame;
  for (auto _ : state) {
    frame.start();
    QScrollBar* bar = wall.verticalScrollBar();
    bar->setValue(bar->value() + bar->pageStep());
    wall.viewport()->repaint();
    QCoreApplication::processEvents();
    worst = std::max<int64_t>(worst, frame.nsecsElapsed());
  }
  runner.Stop();
  state.counters["worst_ms"] = static_cast<double>(worst) / 1e6;
}
BENCHMARK(BM_WallFrame)
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A click on the wall to the world shown in detail (its picture, counts,
// shape and where it stands in the sample). With the argument 1, a search
// of all seeds runs on both cores meanwhile.
void BM_ClickToDetail(benchmark::State& state) {
  TFavourites favourites(QDir::temp().filePath("vorlune-bench-favourites.txt"));
  TAtlasWindow window(&favourites);
  window.show();
  QSignalSpy shown(window.Detail(), &TDetailView::Shown);
  window.Detail()->ShowSeed(0);  // the sample made first, outside the timing
  if (shown.isEmpty()) shown.wait(60000);
  QTest::qWait(3000);
  TSearchRunner runner;
  if (state.range(0)) SearchAllSeeds(runner);
  int32_t seed = 1;
  for (auto _ : state) {
    // A world already made is shown at once, before GoTo returns.
    const qsizetype before = shown.count();
    window.GoTo(QString::number(seed++));
    if (shown.count() == before) shown.wait(10000);
  }
  runner.Stop();
}
BENCHMARK(BM_ClickToDetail)
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A list of ten million seeds (110 MB) opened: read in the background, then
// the wall showing it; the counter first_wall_ms is the time to the wall's
// first paint of the list.
void BM_OpenTenMillionSeeds(benchmark::State& state) {
  const QString path = QDir::temp().filePath("vorlune-bench-10m.txt");
  {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray text;
    for (int i = 0; i < 10'000'000; ++i) {
      text += QByteArray::number(i * 7 - 35'000'000) + '\n';
      if (text.size() > (1 << 20)) {
        file.write(text);
        text.clear();
      }
    }
    file.write(text);
  }
  TFavourites favourites(QDir::temp().filePath("vorlune-bench-favourites.txt"));
  TAtlasWindow window(&favourites);
  window.show();
  QSignalSpy opened(&window, &TAtlasWindow::SeedListOpened);
  double firstWall = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    const qsizetype before = opened.count();
    window.OpenSeedList(path);
    if (opened.count() == before) opened.wait(120000);
    window.Wall()->viewport()->repaint();
    firstWall = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  }
  state.counters["first_wall_ms"] = firstWall;
  QFile::remove(path);
}
BENCHMARK(BM_OpenTenMillionSeeds)
    ->UseRealTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
