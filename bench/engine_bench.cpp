#include <benchmark/benchmark.h>

#include <memory>

#include "picture/Bmp.h"
#include "core/GenMap.h"
#include "picture/RgbRaster.h"
#include "core/SeedSearch.h"

namespace {

void BM_ClearGenerate(benchmark::State& state) {
  auto map = std::make_unique<TGenMap>();
  int32_t seed = 0;
  for (auto _ : state) {
    map->Clear();
    map->Generate(seed++);
    benchmark::DoNotOptimize(map->Terrain);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClearGenerate);

// The phases on their own: what a search pays to decide on the sea alone,
// and on the two fields (ice, desert) before any classification.
void BM_HeightsOnly(benchmark::State& state) {
  auto map = std::make_unique<TGenMap>();
  int32_t seed = 0;
  for (auto _ : state) {
    map->Clear();
    map->StampHeights(seed++);
    benchmark::DoNotOptimize(map->Height);
  }
}
BENCHMARK(BM_HeightsOnly);

void BM_BothFields(benchmark::State& state) {
  auto map = std::make_unique<TGenMap>();
  int32_t seed = 0;
  for (auto _ : state) {
    map->Clear();
    map->StampHeights(seed++);
    map->StampAridities();
    benchmark::DoNotOptimize(map->Aridity);
  }
}
BENCHMARK(BM_BothFields);

void BM_Classify(benchmark::State& state) {
  auto map = std::make_unique<TGenMap>();
  map->StampHeights(0);
  map->StampAridities();
  const uint32_t afterStamps = map->Random.Seed;
  for (auto _ : state) {
    map->Random.Seed = afterStamps;
    map->Classify();
    benchmark::DoNotOptimize(map->Terrain);
  }
}
BENCHMARK(BM_Classify);

// What a search pays a seed: rejected on the sea count alone, and after the
// full classification; the latter also on two threads.
void BM_SeaDecision(benchmark::State& state) {
  TSearchFilter filter;
  filter.Max[tcSea] = 0;
  TSeedMatcher matcher(filter);
  int32_t seed = 0;
  for (auto _ : state) benchmark::DoNotOptimize(matcher.Match(seed++));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SeaDecision);

void BM_FullDecision(benchmark::State& state) {
  TSearchFilter filter;
  filter.Min[tcPlain] = 6144;
  TSeedMatcher matcher(filter);
  int32_t seed = state.thread_index() * 1'000'000;
  for (auto _ : state) benchmark::DoNotOptimize(matcher.Match(seed++));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullDecision)->Threads(1)->Threads(2)->UseRealTime();

void BM_DrawMap(benchmark::State& state) {
  auto map = std::make_unique<TGenMap>();
  map->Generate(0);
  TRgbRaster raster(PictureWidth, PictureHeight);
  for (auto _ : state) {
    DrawMap(raster, *map);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawMap);

void BM_EncodeBmp(benchmark::State& state) {
  auto map = std::make_unique<TGenMap>();
  map->Generate(0);
  const TRgbRaster raster = MapPicture(*map);
  for (auto _ : state) benchmark::DoNotOptimize(EncodeBmp(raster));
}
BENCHMARK(BM_EncodeBmp);

}  // namespace

BENCHMARK_MAIN();
