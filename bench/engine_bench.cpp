// The engine's speed on fresh maps: every iteration generates the map of
// the next seed, as a search or `stats` does, so that neither the caches
// nor the branch predictor see the same map twice. BM_Reference times the
// rules written out plainly (GeneratePlain) on the same seeds; every figure
// is read as a ratio to it (scripts/bench.sh prints them).
#include <benchmark/benchmark.h>

#include <array>
#include <climits>
#include <cstdio>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/Clones.h"
#include "core/FastPath.h"
#include "core/GenMap.h"
#include "core/MapStats.h"
#include "core/PhaseDraws.h"
#include "core/SeedSearch.h"
#include "core/Shape.h"
#include "core/StatsFormat.h"
#include "picture/Bmp.h"
#include "picture/Formats.h"
#include "picture/RgbRaster.h"
#include "reference/PlainRules.h"
#include "search/Census.h"
#include "search/SearchDriver.h"
#include "search/Where.h"

namespace {

// Each thread walks its own run of seeds.
int32_t FirstSeed(const benchmark::State& state) {
  return 1'000'000 * state.thread_index();
}

// Runs `step` on a map for the next seed in every iteration.
template <class TStep>
void EachSeed(benchmark::State& state, TStep step) {
  auto map = std::make_unique<TGenMap>();
  int32_t seed = FirstSeed(state);
  for (auto _ : state) step(*map, seed++);
  state.SetItemsProcessed(state.iterations());
}

// Generates the next seeds' maps together (GenerateMany), as many as the
// classifier has lanes, in every iteration, then runs `use` on them; the
// figures are per map.
template <class TUse>
void EachBatch(benchmark::State& state, TUse use) {
  constexpr int kBatch = TBatchClassifier::kLanes;
  std::vector<TGenMap> maps(kBatch);
  int32_t seeds[kBatch];
  int32_t next = FirstSeed(state);
  for (auto _ : state) {
    for (int32_t& seed : seeds) seed = next++;
    GenerateMany(seeds, maps);
    use(std::span(maps), std::span<const int32_t>(seeds));
    benchmark::DoNotOptimize(maps.data());
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_Reference(benchmark::State& state) {
  EachSeed(state, [](TGenMap& map, int32_t seed) {
    GeneratePlain(map, seed);
    benchmark::DoNotOptimize(map.Terrain);
  });
}
BENCHMARK(BM_Reference);

// The draws of both stamping phases alone, as the generator's clones make
// them: the first row of the phases' table in docs/performance.md.
uint32_t BothPhasesDraws(uint32_t seed) {
  using namespace phase_draws;
  alignas(64) uint32_t draws[kPhaseDraws];
  const TFastPath* fast = FastPathOf(ActiveClone());
  const auto draw = fast ? fast->DrawAll : DrawAll;
  uint32_t state = draw(seed, kHeightSpans, draws);
  benchmark::DoNotOptimize(draws);
  state = draw(state, kAriditySpans, draws);
  benchmark::DoNotOptimize(draws);
  return state;
}
void BM_PhaseDraws(benchmark::State& state) {
  EachSeed(state, [](TGenMap&, int32_t seed) {
    benchmark::DoNotOptimize(BothPhasesDraws(static_cast<uint32_t>(seed)));
  });
}
BENCHMARK(BM_PhaseDraws);

// The phases, cumulatively, as a search runs them: heights; heights and
// aridity; the whole map. Classification is the difference of the last
// two.
void BM_Heights(benchmark::State& state) {
  EachSeed(state, [](TGenMap& map, int32_t seed) {
    benchmark::DoNotOptimize(map.SetHeights(seed));
    benchmark::DoNotOptimize(map.Height);
  });
}
BENCHMARK(BM_Heights);

void BM_BothFields(benchmark::State& state) {
  EachSeed(state, [](TGenMap& map, int32_t seed) {
    map.SetHeights(seed);
    map.SetAridities();
    benchmark::DoNotOptimize(map.Aridity);
  });
}
BENCHMARK(BM_BothFields);

void BM_GenerateAnew(benchmark::State& state) {
  EachSeed(state, [](TGenMap& map, int32_t seed) {
    map.GenerateAnew(seed);
    benchmark::DoNotOptimize(map.Terrain);
  });
}
BENCHMARK(BM_GenerateAnew);

// The batch interface, a batch a call; a figure per map.
void BM_GenerateMany(benchmark::State& state) {
  EachBatch(state, [](std::span<TGenMap>, std::span<const int32_t>) {});
}
BENCHMARK(BM_GenerateMany);

// GenerateAnew and GenerateMany under each clone this processor runs
// (ClonesHere's order: 0 the baseline, then each vector clone up to the
// best): what a processor without the best one gets.
void BM_CloneAnew(benchmark::State& state) {
  const TClone before = ActiveClone();
  PinClone(ClonesHere()[static_cast<size_t>(state.range(0))]);
  BM_GenerateAnew(state);
  PinClone(before);
}
void BM_CloneMany(benchmark::State& state) {
  const TClone before = ActiveClone();
  PinClone(ClonesHere()[static_cast<size_t>(state.range(0))]);
  BM_GenerateMany(state);
  PinClone(before);
}
BENCHMARK(BM_CloneAnew)
    ->DenseRange(0, static_cast<int>(ClonesHere().size()) - 1);
BENCHMARK(BM_CloneMany)
    ->DenseRange(0, static_cast<int>(ClonesHere().size()) - 1);

// Both fields and the plain classification (ClassifyPlain, the rules cell
// by cell): less BothFields, the plain reference of the classification on
// the same maps, as GenerateAnew less BothFields is the fast one.
void BM_PlainClassifying(benchmark::State& state) {
  EachSeed(state, [](TGenMap& map, int32_t seed) {
    map.SetHeights(seed);
    map.SetAridities();
    ClassifyPlain(map);
    benchmark::DoNotOptimize(map.Terrain);
  });
}
BENCHMARK(BM_PlainClassifying);

// As the main window makes a map.
void BM_ClearGenerate(benchmark::State& state) {
  EachSeed(state, [](TGenMap& map, int32_t seed) {
    map.Clear();
    map.Generate(seed);
    benchmark::DoNotOptimize(map.Terrain);
  });
}
BENCHMARK(BM_ClearGenerate);

// What `vorlune-cli stats` does for a seed: the maps a batch at a time,
// each map's counts and CRC, and the CSV row.
void BM_StatsRow(benchmark::State& state) {
  EachBatch(state, [](std::span<TGenMap> maps, std::span<const int32_t> seeds) {
    for (size_t i = 0; i < seeds.size(); ++i)
      benchmark::DoNotOptimize(
          StatsRow(MapStatsOf(maps[i], seeds[i]), TOutputFormat::Csv));
  });
}
BENCHMARK(BM_StatsRow);

// A row of the census: a map's class counts and its shape measures,
// the maps a batch at a time.
void BM_CensusRow(benchmark::State& state) {
  EachBatch(state, [](std::span<TGenMap> maps, std::span<const int32_t> seeds) {
    for (size_t i = 0; i < seeds.size(); ++i) {
      benchmark::DoNotOptimize(TerrainCounts(maps[i]));
      benchmark::DoNotOptimize(ShapeOfTerrain(maps[i]));
    }
  });
}
BENCHMARK(BM_CensusRow);

// The shape measures of classified maps, each part alone and all: 1,024
// maps in turn, so that no branch learns one map.
void BM_Shape(benchmark::State& state) {
  constexpr int kMaps = 1024;
  std::vector<std::array<uint64_t, MapWidth>> masks(kMaps);
  auto map = std::make_unique<TGenMap>();
  for (int i = 0; i < kMaps; ++i) {
    map->GenerateAnew(FirstSeed(state) + i);
    SeaMaskOfTerrain(*map, *reinterpret_cast<TSeaMask*>(masks[i].data()));
  }
  const auto parts = static_cast<unsigned>(state.range(0));
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ShapeOf(
        *reinterpret_cast<const TSeaMask*>(masks[i].data()), {}, parts));
    i = (i + 1) % kMaps;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Shape)
    ->ArgName("land1_sea2_coast4_place8_all15")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(7)
    ->Arg(15);

// A search, one filter kind each, with thresholds that about 1 to 3 in a
// hundred maps pass (so the work of passing maps counts too), on one and
// two threads.
TSearchFilter FilterOf(int kind) {
  TSearchFilter f;
  switch (kind) {
    case 0:  // decided by the heights
      f.Max[tcSea] = 3720;
      break;
    case 1:  // decided by both fields
      f.Min[tcDesert] = 165;
      break;
    case 2:
      f.Min[tcIce] = 125;
      break;
    case 3:  // needs whole maps
      f.Min[tcPlain] = 1080;
      break;
    case 4:  // likeness, rejected on the sea mask first
      f.LikeSeed = 12;
      f.Within = 2600;
      break;
    case 5:  // a shape measure, decided by the heights
      f.Bounds.push_back({msIslands, {}, 30, INT_MAX});
      break;
  }
  return f;
}

// The same searches as conditions of --where: the sea count of kind 0 as
// an expression, and an or of a heights-only term (which a map seldom
// meets) with the whole-map term of kind 3.
TSearchFilter WhereOf(int kind) {
  TSearchFilter f;
  f.Where = std::make_shared<const TCondition>(
      ParseWhere(kind == 0 ? "sea <= 3720" : "sea <= 3500 or plain >= 1080"));
  return f;
}

// As the search's workers match: 256 seeds a call, with `filter`.
void MatchChunks(benchmark::State& state, const TSearchFilter& filter) {
  constexpr int kChunk = 256;
  TSeedMatcher matcher(filter);
  int32_t next = FirstSeed(state);
  std::vector<int32_t> seeds(kChunk);
  std::vector<TMapStats> found;
  for (auto _ : state) {
    for (int32_t& seed : seeds) seed = next++;
    matcher.MatchMany(seeds, found);
  }
  const auto seen = static_cast<double>(state.iterations() * kChunk);
  state.SetItemsProcessed(state.iterations() * kChunk);
  state.counters["passing"] =
      benchmark::Counter(static_cast<double>(found.size()) / seen,
                         benchmark::Counter::kAvgThreads);
}

void BM_Find(benchmark::State& state) {
  MatchChunks(state, FilterOf(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Find)
    ->ArgName("sea0_desert1_ice2_whole3_like4_islands5")
    ->DenseRange(0, 5)
    ->Threads(1)
    ->Threads(2)
    ->UseRealTime();

// --where 'sea <= 3720' against --max sea=3720 (BM_Find/0), and --where
// 'sea <= 3500 or plain >= 1080' against --min plain=1080 (BM_Find/3).
void BM_FindWhere(benchmark::State& state) {
  MatchChunks(state, WhereOf(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_FindWhere)->ArgName("sea0_or1")->Arg(0)->Arg(1)->UseRealTime();

// find --top 10 over 16,384 seeds on one thread, by: the most desert
// (its bar rejects on both fields), a score of desert and ice (the same
// stage, by its bound), a score with plain (only on whole maps), and
// rarity (every map whole, and each measure's share).
void BM_FindTop(benchmark::State& state) {
  static const char* const kBy[] = {"desert", "desert + 2 * ice",
                                    "desert + 2 * ice + plain", "rarity"};
  static const std::shared_ptr<const TRarityCounts> rarity = [] {
    const auto path = CensusFile("", {"data"});
    return path ? std::make_shared<const TRarityCounts>(ReadCensus(*path))
                : nullptr;
  }();
  const int kind = static_cast<int>(state.range(0));
  if (kind == 3 && !rarity) {
    state.SkipWithError("no census in data/: run from the source tree");
    return;
  }
  int32_t first = FirstSeed(state);
  for (auto _ : state) {
    TSearchRequest r;
    r.Range = {first, first + 16383};
    r.Top = 10;
    SetRanking(r, RankingOf(kBy[kind]));
    r.Rarity = rarity;
    r.Threads = 1;
    r.Check();
    TSearchDriver driver(r);
    driver.Run();
    benchmark::DoNotOptimize(driver.Kept());
    first += 16384;
  }
  state.SetItemsProcessed(state.iterations() * 16384);
}
BENCHMARK(BM_FindTop)
    ->ArgName("desert0_score1_plainscore2_rarity3")
    ->DenseRange(0, 3)
    ->UseRealTime();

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

void BM_EncodePng(benchmark::State& state) {
  auto map = std::make_unique<TGenMap>();
  int32_t seed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    map->GenerateAnew(seed++);
    const TRgbRaster raster = MapPicture(*map);
    state.ResumeTiming();
    benchmark::DoNotOptimize(EncodePng(raster));
  }
}
BENCHMARK(BM_EncodePng);

}  // namespace

// --clone=NAME (a clone of ClonesHere, by NameOf) runs every benchmark
// under it: scripts/bench.sh measures the AVX2 clone too where a processor
// has more.
int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!arg.starts_with("--clone=")) {
      args.push_back(argv[i]);
      continue;
    }
    bool found = false;
    for (const TClone clone : ClonesHere())
      if (arg.substr(8) == NameOf(clone)) {
        PinClone(clone);
        found = true;
      }
    if (!found) {
      std::fprintf(stderr, "engine_bench: this processor runs no clone '%s'\n",
                   argv[i] + 8);
      return 2;
    }
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  std::fprintf(stderr, "engine_bench: the %s clone\n", NameOf(ActiveClone()));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
