#include <benchmark/benchmark.h>

#include <memory>

#include "Bmp.h"
#include "GenMap.h"
#include "RgbRaster.h"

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
