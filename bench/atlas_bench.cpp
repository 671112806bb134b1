// The Atlas's speed: thumbnails made a second, on one thread and through
// the cache's worker threads, and how long the interface thread takes for
// a frame of scrolling the wall while a search runs beside it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <algorithm>
#include <climits>

#include "atlas/SearchRunner.h"
#include "atlas/Thumbnails.h"
#include "atlas/WorldWall.h"

namespace {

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
  if (state.range(0)) {
    TAtlasSearch search;
    search.First = INT32_MIN;
    search.Last = INT32_MAX;
    search.Filter.Max[tcSea] = 3700;
    search.Threads = 2;
    runner.Start(search);
  }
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

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
