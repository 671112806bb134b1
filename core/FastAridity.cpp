// The fast path's aridity (FastPath.h has its overview): the 400 belt
// stamps added directly into compact columns of the rows they reach, and
// the sweep that writes the field and, with the heights set, counts the ice
// and desert cells and makes the classification's first pass.
#include "core/FastPath.h"

#if defined(VORLUNE_FAST_PATH_X86) || defined(VORLUNE_FAST_PATH_STATIC)

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/GenerationRules.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "core/FastAridity.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/FastRows-inl.h"

// ---- What every target shares (compiled once) ---------------------------
#ifndef VORLUNE_FAST_ARIDITY_SHARED
#define VORLUNE_FAST_ARIDITY_SHARED
namespace fast_path {

// The aridity's compact columns: each belt a window of 8 rows, the four side
// by side in 32 lanes; the columns are x + 2 for x = -2 ... 97, so that a
// stamp cut off by the left or right edge is stamped whole.
constexpr int kAridColumns = MapWidth + 4;
constexpr int kWindowRow[kBelts] = {0, 56, 22, 43};  // by belt
constexpr int kWindowLane[kBelts] = {0, 24, 8, 16};
constexpr bool InWindow(int belt, int row) {
  return row >= kWindowRow[belt] && row < kWindowRow[belt] + 8;
}
constexpr bool BeltsInWindows() {
  for (int b = 0; b < kBelts; ++b)
    if (!InWindow(b, kBeltY[b].Base - kBeltRadius + 1) ||
        !InWindow(b, kBeltY[b].Base + kBeltY[b].Span - 1 + kBeltRadius - 1))
      return false;
  return true;
}
static_assert(kBeltRadius == 3 && BeltsInWindows());
static_assert(kBeltX.Base - kBeltRadius + 1 >= -2 &&
              kBeltX.Base + kBeltX.Span - 1 + kBeltRadius - 1 <= MapWidth + 1);
// Within 16 bits: no cell takes more than every stamp of its belt.
static_assert(kBeltStamps * kBeltRadius * kBeltAmount < 32768);
static_assert(kBeltStamps % 2 == 0);
static_assert(kBeltY[0].Span <= 4 && kBeltY[1].Span <= 4 &&
              kBeltY[2].Span <= 4 && kBeltY[3].Span <= 4);

// The 8 lanes a stamp adds to its belt's window: by belt, y offset in the
// belt's span, column (dx + 2) and sign (0: -amount, 1: +amount).
struct TAridityPatterns {
  int16_t v[kBelts][4][5][2][8] = {};
  constexpr TAridityPatterns() {
    for (int b = 0; b < kBelts; ++b)
      for (int o = 0; o < kBeltY[b].Span; ++o)
        for (int dx = -2; dx <= 2; ++dx)
          for (int lane = 0; lane < 8; ++lane) {
            const int dy = kWindowRow[b] + lane - (kBeltY[b].Base + o);
            const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
            const int far = ax > ay ? ax : ay;
            const int value =
                far < kBeltRadius ? (kBeltRadius - far) * kBeltAmount : 0;
            v[b][o][dx + 2][0][lane] = static_cast<int16_t>(-value);
            v[b][o][dx + 2][1][lane] = static_cast<int16_t>(value);
          }
  }
};
alignas(64) constexpr TAridityPatterns kAridityPatterns;

// Zero between calls: the sweep clears what it reads.
struct alignas(64) TAridityRecords {
  int16_t Cells[kAridColumns][32];
};
thread_local TAridityRecords aridity;

// The rows of a compact column's lanes: bit k of `lanes` onto its row.
inline uint64_t RowsOfLanes(uint32_t lanes) {
  uint64_t rows = 0;
  for (int b = 0; b < kBelts; ++b)
    rows |= uint64_t{lanes >> kWindowLane[b] & 0xFF} << kWindowRow[b];
  return rows;
}

// The rows between the windows, in order.
struct TGap {
  int First = 0, End = 0;
};
struct TGaps {
  TGap Of[kBelts - 1] = {};
  constexpr TGaps() {
    int rows[kBelts] = {};
    for (int b = 0; b < kBelts; ++b) rows[b] = kWindowRow[b];
    for (int i = 0; i < kBelts; ++i)  // in order
      for (int j = i + 1; j < kBelts; ++j)
        if (rows[j] < rows[i]) {
          const int t = rows[i];
          rows[i] = rows[j];
          rows[j] = t;
        }
    for (int i = 0; i + 1 < kBelts; ++i) Of[i] = {rows[i] + 8, rows[i + 1]};
  }
};
constexpr TGaps kGaps;
static_assert(kWindowRow[0] == 0 && kWindowRow[1] + 8 == MapHeight,
              "the windows reach both ends of a column");

constexpr uint64_t kPolar = ~uint64_t{0} >> (64 - kPolarRowsBelow) |
                            ~uint64_t{0} << (kPolarRowsAbove + 1);

// The rows of a column of heights below each bound of the classification.
struct TBelow {
  uint64_t Low, Middle, High, Mountain;
};

}  // namespace fast_path
#endif  // VORLUNE_FAST_ARIDITY_SHARED

// ---- Each target -----------------------------------------------------------
HWY_BEFORE_NAMESPACE();
#include "core/FastTargetBegin.h"  // NOLINT: once per target
namespace fast_path {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR

// FastHeights.cpp's draws.
uint32_t DrawPhase(uint32_t state, const phase_draws::TSpans& spans,
                   uint32_t (&draws)[phase_draws::kPhaseDraws]);

// ---- The aridity --------------------------------------------------------

// Stamps the belts drawn from `state`; returns the state after them. A
// stamp of radius 3 covers 5 columns: one 8-lane add each.
HWY_INLINE uint32_t StampBelts(TAridityRecords& rec, uint32_t state) {
  const hn::FixedTag<int16_t, 8> d8;
  HWY_ALIGN uint32_t d[phase_draws::kPhaseDraws];
  const uint32_t after = DrawPhase(state, phase_draws::kAriditySpans, d);
  for (int b = 0; b < kBelts; ++b) {
    const uint32_t* stamp = d + 2 * kBeltStamps * b;
    for (int i = 0; i < kBeltStamps; i += 2)  // -amount, then +amount
      for (int sign = 0; sign < 2; ++sign, stamp += 2) {
        // Column x - 2 + 2 is the first the stamp reaches.
        int16_t* at = &rec.Cells[kBeltX.Base + static_cast<int>(stamp[1])]
                                [kWindowLane[b]];
        const auto& pattern = kAridityPatterns.v[b][stamp[0]];
        for (int dx = 0; dx < 5; ++dx)
          hn::Store(hn::Add(hn::Load(d8, at + 32 * dx),
                            hn::Load(d8, pattern[dx][sign])),
                    d8, at + 32 * dx);
      }
  }
  return after;
}

// The column of the field from a compact column: each window's 8 rows
// written, as wide as the target allows (one 256-bit store from AVX2 on),
// and the rows between them zero (the zeros first: a vector of them may
// reach into a window, never past the column).
HWY_INLINE void WriteBelts(const int16_t (&cells)[32],
                           int32_t (&column)[MapHeight]) {
  const hn::ScalableTag<int32_t> d32;
  const int n32 = static_cast<int>(hn::Lanes(d32));
  for (const TGap& gap : kGaps.Of)
    for (int y = gap.First; y < gap.End; y += n32)
      hn::StoreU(hn::Zero(d32), d32, column + std::min(y, MapHeight - n32));
  const hn::CappedTag<int32_t, 8> dw;
  const hn::Rebind<int16_t, decltype(dw)> dn;
  const int nw = static_cast<int>(hn::Lanes(dw));
  for (int b = 0; b < kBelts; ++b)
    for (int j = 0; j < 8; j += nw)
      hn::StoreU(hn::PromoteTo(dw, hn::LoadU(dn, cells + kWindowLane[b] + j)),
                 dw, column + kWindowRow[b] + j);
}

// A compact column cleared; with kArid, its arid lanes.
template <bool kArid>
HWY_INLINE uint32_t TakeBelts(int16_t (&cells)[32]) {
  const D d;
  const V arid = hn::Set(d, static_cast<int16_t>(kAridAbove));
  uint32_t lanes = 0;
  for (int k = 0; k < 32 / kN; ++k) {
    if constexpr (kArid) {
      uint8_t bytes[4] = {};
      hn::StoreMaskBits(d, hn::Gt(hn::Load(d, cells + kN * k), arid), bytes);
      uint32_t bits = 0;
      std::memcpy(&bits, bytes, (kN + 7) / 8);
      lanes |= bits << (kN * k);
    }
    hn::Store(hn::Zero(d), d, cells + kN * k);
  }
  return lanes;
}

// The rows of a column of heights below each bound.
HWY_INLINE TBelow RowsBelow(const int32_t (&column)[MapHeight]) {
  const hn::ScalableTag<int32_t> d32;
  constexpr int n = static_cast<int>(hn::MaxLanes(d32));
  hn::Mask<decltype(d32)> low[MapHeight / n], middle[MapHeight / n],
      high[MapHeight / n], mountain[MapHeight / n];
  for (int k = 0; k < MapHeight / n; ++k) {
    const auto h = hn::LoadU(d32, column + n * k);
    low[k] = hn::Lt(h, hn::Set(d32, kLowLandFrom));
    middle[k] = hn::Lt(h, hn::Set(d32, kMiddleLandFrom));
    high[k] = hn::Lt(h, hn::Set(d32, kHighLandFrom));
    mountain[k] = hn::Lt(h, hn::Set(d32, kMountainFrom));
  }
  return {RowsOf(d32, low), RowsOf(d32, middle), RowsOf(d32, high),
          RowsOf(d32, mountain)};
}

// The first pass of a column (as MarkCodes and the batch classifier's masks
// make it) from its rows below each bound and its dry rows: the codes a
// column of bytes at a time, chosen by the rows' bits.
HWY_INLINE void MarkColumn(const TBelow& below, uint64_t dryRows,
                           uint8_t (&codes)[MapHeight], TFirstPass& pass,
                           int x) {
  enum : uint8_t { kDrawLow = TerrainClassCount };  // then middle, high
  const hn::ScalableTag<uint8_t> d8;
  constexpr int n = static_cast<int>(hn::MaxLanes(d8));
  static_assert(MapHeight % n == 0 && n % 8 == 0);
  const auto one = hn::Set(d8, 1);
  for (int k = 0; k < MapHeight / n; ++k) {
    const auto rows = [&](uint64_t bits) { return MaskOfRows(d8, bits, k); };
    auto code = hn::Set(d8, kDrawLow);
    code = hn::IfThenElse(rows(~below.Middle), hn::Add(code, one), code);
    code = hn::IfThenElse(rows(~below.High), hn::Add(code, one), code);
    code = hn::IfThenZeroElse(rows(below.Low), code);  // sea: 0
    code = hn::IfThenElse(rows(~below.Mountain), hn::Set(d8, tcMountain), code);
    code = hn::IfThenElse(
        rows(dryRows),
        hn::IfThenElse(rows(kPolar), hn::Set(d8, tcIce), hn::Set(d8, tcDesert)),
        code);
    hn::StoreU(code, d8, codes + n * k);
  }
  const uint64_t draws = ~below.Low & below.Mountain & ~dryRows;
  pass.Draws[x] = draws;
  pass.AtLeastMiddle[x] = draws & ~below.Middle;
  pass.High[x] = draws & ~below.High;
}

// Writes the aridity into the field, clearing the records; with `dry`, the
// ice and desert cells (the heights set: arid low and middle land, ice on
// the polar rows); with `pass`, the first pass of the classification.
HWY_INLINE void SweepBelts(TAridityRecords& rec, TGenMap& map,
                           TGenMap::TDryCells* dry, TFirstPass* pass) {
  int ice = 0, desert = 0;
  for (int c = 0; c < kAridColumns; ++c) {
    if (c < 2 || c >= MapWidth + 2) {  // beyond the grid: only cleared
      TakeBelts<false>(rec.Cells[c]);
      continue;
    }
    WriteBelts(rec.Cells[c], map.Aridity[c - 2]);
    if (!dry && !pass) {
      TakeBelts<false>(rec.Cells[c]);
      continue;
    }
    const uint32_t aridLanes = TakeBelts<true>(rec.Cells[c]);
    const TBelow below = RowsBelow(map.Height[c - 2]);
    const uint64_t dryRows = RowsOfLanes(aridLanes) & ~below.Low & below.High;
    ice += std::popcount(dryRows & kPolar);
    desert += std::popcount(dryRows & ~kPolar);
    if (pass) MarkColumn(below, dryRows, map.Terrain[c - 2], *pass, c - 2);
  }
  if (dry) *dry = {ice, desert};
  if (pass) pass->Ready = true;
}

// The ice and desert cells of the records and the heights' dryable rows,
// writing no field; clears the records.
HWY_INLINE TGenMap::TDryCells CountBelts(TAridityRecords& rec,
                                         const uint64_t* dryable) {
  int ice = 0, desert = 0;
  for (int c = 0; c < kAridColumns; ++c) {
    const uint32_t aridLanes = TakeBelts<true>(rec.Cells[c]);
    if (c < 2 || c >= MapWidth + 2) continue;
    const uint64_t dryRows = RowsOfLanes(aridLanes) & dryable[c - 2];
    ice += std::popcount(dryRows & kPolar);
    desert += std::popcount(dryRows & ~kPolar);
  }
  return {ice, desert};
}

// ---- The entry points ---------------------------------------------------

void SetAridities(TGenMap& map, TGenMap::TDryCells* dry, TFirstPass* pass) {
  map.Random.Seed = StampBelts(aridity, map.Random.Seed);
  SweepBelts(aridity, map, dry, pass);
}

// The belts stamped and their ice and desert cells counted against the
// heights' dryable rows, writing no field (CountFields).
TGenMap::TDryCells CountDry(TGenMap& map, const uint64_t* dryable) {
  map.Random.Seed = StampBelts(aridity, map.Random.Seed);
  return CountBelts(aridity, dryable);
}

#endif  // HWY_TARGET != HWY_SCALAR
}  // namespace HWY_NAMESPACE
}  // namespace fast_path
#include "core/FastTargetEnd.h"  // NOLINT: once per target
HWY_AFTER_NAMESPACE();

#endif  // a fast path here
