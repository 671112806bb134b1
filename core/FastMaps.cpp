// The fast path's work on a map's cells around its classification, written
// once over Highway for every vector clone (FastPath.h, where its overview is):
// the classes the draws of the lanes give (the last step of TBatchClassifier),
// the count of each class and the rows of sea. A column of 64 cells is one
// register of bytes on AVX-512, two on AVX2, four on SSE4, NEON and
// WebAssembly; a column's rows as the bits of a word become a mask of its bytes
// and back (FastRows-inl.h).
//
// Each fast function, the plain rule it must equal and the test that holds
// it to it:
// - WriteBack: the classes DrawCell gives (Classify.cpp);
//   GenMap.BatchClassifierEqualsTheRulesCellByCell.
// - TerrainCounts: TerrainCount of each class;
//   GenMap.TerrainCountsCountEveryCell.
// - SeaMaskOfTerrain, SeaMaskOfHeights: each cell's class or IsSea of its
//   height; Shape.SeaMasksAreTheCellsUnderEachClone.
#include "core/FastPath.h"

#if defined(VORLUNE_FAST_PATH_X86) || defined(VORLUNE_FAST_PATH_STATIC)

#include <cstring>

#include "core/GenerationRules.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "core/FastMaps.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/FastRows-inl.h"

HWY_BEFORE_NAMESPACE();
#include "core/FastTargetBegin.h"  // NOLINT: once per target
namespace fast_path {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR

using D8 = hn::ScalableTag<int8_t>;  // a cell a lane
constexpr int kBytes =
    static_cast<int>(hn::MaxLanes(D8()));  // a vector's cells
static_assert(MapHeight % kBytes == 0);

// The draw codes of the first pass (Classify.cpp): low, middle and high
// land that takes draws.
enum : int8_t { kDrawLow = TerrainClassCount, kDrawMiddle, kDrawHigh };

// Passed, a draw cell's class is its code less 5 (low, middle and high
// land: plain, forest, mountain); failed, it is forest, mountain and
// forest, and plain for middle or high land whose second draw passes (the
// table kClassOfDraws of Classify.cpp).
void WriteBack(TGenMap& map, const uint64_t* passed, const uint64_t* second,
               size_t stride) {
  static_assert(kDrawLow == 6 && tcPlain == 1 && tcForest == 2 &&
                tcMountain == 3);
  const D8 d;
  const auto five = hn::Set(d, static_cast<int8_t>(kDrawLow - int{tcPlain}));
  const auto lastFixed = hn::Set(d, kDrawLow - 1);  // codes above it draw
  const auto middle = hn::Set(d, kDrawMiddle);
  const auto lowCode = hn::Set(d, kDrawLow);  // above it: middle, high
  for (int x = 0; x < MapWidth; ++x) {
    const uint64_t first = passed[static_cast<size_t>(x) * stride];
    const uint64_t then = second[static_cast<size_t>(x) * stride];
    int8_t* column = reinterpret_cast<int8_t*>(map.Terrain[x]);
    for (int k = 0; k < MapHeight / kBytes; ++k) {
      const auto code = hn::LoadU(d, column + kBytes * k);
      const auto draws = hn::Gt(code, lastFixed);
      const auto pass = MaskOfRows(d, first, k);
      const auto failed = hn::AndNot(pass, draws);
      auto cls =
          hn::IfThenElse(hn::And(draws, pass), hn::Sub(code, five), code);
      cls = hn::IfThenElse(failed, hn::Set(d, tcForest), cls);
      cls = hn::IfThenElse(hn::And(failed, hn::Eq(code, middle)),
                           hn::Set(d, tcMountain), cls);
      cls = hn::IfThenElse(hn::And(hn::And(failed, hn::Gt(code, lowCode)),
                                   MaskOfRows(d, then, k)),
                           hn::Set(d, tcPlain), cls);
      hn::StoreU(cls, d, column + kBytes * k);
    }
  }
}

// A column of cells a register at a time, each class's count in byte
// counters (a match is -1, so it is subtracted), gathered into wider sums
// before a byte could overflow. Sea is what the others leave.
std::array<int, TerrainClassCount> TerrainCounts(const TGenMap& map) {
  const hn::ScalableTag<uint8_t> d;
  const hn::Repartition<uint64_t, decltype(d)> d64;
  constexpr int kColumnsABatch = 255 / (MapHeight / kBytes);  // within a byte
  hn::Vec<decltype(d64)> sums[TerrainClassCount];
  for (auto& sum : sums) sum = hn::Zero(d64);
  for (int first = 0; first < MapWidth; first += kColumnsABatch) {
    hn::Vec<decltype(d)> counters[TerrainClassCount];
    for (auto& counter : counters) counter = hn::Zero(d);
    for (int x = first; x < MapWidth && x < first + kColumnsABatch; ++x)
      for (int k = 0; k < MapHeight / kBytes; ++k) {
        const auto cells = hn::LoadU(d, map.Terrain[x] + kBytes * k);
        for (int c = 1; c < TerrainClassCount; ++c)
          counters[c] = hn::Sub(
              counters[c],
              hn::VecFromMask(
                  d, hn::Eq(cells, hn::Set(d, static_cast<uint8_t>(c)))));
      }
    for (int c = 1; c < TerrainClassCount; ++c)
      sums[c] = hn::Add(sums[c], hn::SumsOf8(counters[c]));
  }
  std::array<int, TerrainClassCount> counts{};
  counts[tcSea] = MapWidth * MapHeight;
  for (int c = 1; c < TerrainClassCount; ++c) {
    counts[c] = static_cast<int>(hn::GetLane(hn::SumOfLanes(d64, sums[c])));
    counts[tcSea] -= counts[c];
  }
  return counts;
}

// The rows of sea of each column: of the classes (tcSea is 0), or of the
// heights (below kLowLandFrom).
void SeaMaskOfTerrain(const TGenMap& map, uint64_t (&isSea)[MapWidth]) {
  static_assert(tcSea == 0);
  const D8 d;
  for (int x = 0; x < MapWidth; ++x) {
    hn::Mask<D8> sea[MapHeight / kBytes];
    for (int k = 0; k < MapHeight / kBytes; ++k)
      sea[k] = hn::Eq(hn::LoadU(d, reinterpret_cast<const int8_t*>(
                                       map.Terrain[x] + kBytes * k)),
                      hn::Zero(d));
    isSea[x] = RowsOf(d, sea);
  }
}

void SeaMaskOfHeights(const TGenMap& map, uint64_t (&isSea)[MapWidth]) {
  const hn::ScalableTag<int32_t> d;
  constexpr int n = static_cast<int>(hn::MaxLanes(d));
  const auto low = hn::Set(d, kLowLandFrom);
  for (int x = 0; x < MapWidth; ++x) {
    hn::Mask<decltype(d)> sea[MapHeight / n];
    for (int k = 0; k < MapHeight / n; ++k)
      sea[k] = hn::Lt(hn::LoadU(d, map.Height[x] + n * k), low);
    isSea[x] = RowsOf(d, sea);
  }
}

#endif  // HWY_TARGET != HWY_SCALAR
}  // namespace HWY_NAMESPACE
}  // namespace fast_path
#include "core/FastTargetEnd.h"  // NOLINT: once per target
HWY_AFTER_NAMESPACE();

#endif  // a fast path here
