// The two stamping phases, fast, written once over Highway and compiled for
// every vector clone (Clones.h): the heights' 300 pyramids and the
// aridity's 400, their fields, the counts a search asks of them and the
// first pass of the classification. docs/performance.md gives the figures;
// the plain reading of the same sums is core/PyramidSum.h, and the rules
// cell by cell reference/PlainRules.cpp, which the tests hold this to.
//
// A column is 64 rows of 16-bit lanes: one register on AVX-512, two on
// AVX2, four on SSE4, NEON and WebAssembly. The heights are recorded as
// TPyramidSum records them: along a row a pyramid is a trapezoid, so its
// second difference in x is zero but for +amount on the two sides of its
// square and -amount on the two diagonals through the cell right of its
// centre. Sides are written as they are (runs down a column); each
// diagonal by its two ends. One sweep, column by column, then restores the
// field: it carries the two diagonal sums in registers, moving them one
// row (down-right, up-right) a column and adding the column's ends, and
// sums twice along x. Worked on 4 x 4 for a pyramid of radius 2 and
// amount 1 centred on (1, 1), rows down, columns across:
//
//   the field    records: sides  ends of the   the diagonals,
//                         (+1)   diagonals     swept (-1)
//   1 1 1 .      + . . +         . - . .       . - . .
//   1 2 1 .      + . . +         . . . .       . - - .
//   1 1 1 .      + . . +         . - . +(up)   . - - .
//   . . . .      . . . .         . . . +(dn)   . . . .
//
// Summed across once, sides plus diagonals give the slope of each row (1,
// 0, -1 at the far side); summed again, the field. Every sum wraps modulo
// 2^16, and no cell of a field leaves the 16-bit range, so the wrapping sums
// are exact (Stamping.cpp checks the budget).
//
// The aridity's belts reach only rows 0-7, 22-29, 43-50 and 56-63, so its
// stamps (radius 3) are added directly, 8 rows a column, to a compact
// column of the four belts' windows side by side (32 lanes); the sweep
// spreads each window onto its rows and, with the heights set, compares
// both fields into the ice and desert cells and the first pass.
//
// | fast                   | must equal                        | held by
// (GenMap.)
// |------------------------|-----------------------------------|--------------------------------
// | SetHeights, CountSea   | the plain heights and sea count   |
// GenerateAnewEqualsThePlainRulesOnAnyMap | CountFields            | SetHeights
// + SetAridities' counts | GenerateAnewEqualsThePlainRulesOnAnyMap |
// SetAridities           | the plain aridity, its dry cells  |
// GenerateAnewEqualsThePlainRulesOnAnyMap | the first pass         | MarkCodes
// (Classify.cpp)          | GenerateManyEqualsThePlainRules | DrawPhase |
// phase_draws::DrawAll              | PhaseDrawsAreThePlainOnes
//
// Each is run under every clone the processor has (UnderEachClone in
// tests/genmap_test.cpp), and the clones it lacks are named there.
#include "core/FastPath.h"

#if !defined(VORLUNE_FAST_PATH_X86) && !defined(VORLUNE_FAST_PATH_STATIC)
// No fast path on this processor (i686, s390x): the portable form.
const TFastPath* FastPathOf(TClone) { return nullptr; }
#else

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/GenerationRules.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "core/FastFields.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/FastRows-inl.h"

// ---- What every target shares (compiled once) ---------------------------
#ifndef VORLUNE_FAST_FIELDS_SHARED
#define VORLUNE_FAST_FIELDS_SHARED
namespace fast_fields {

static_assert(std::endian::native == std::endian::little,
              "rows of masks are read as little-endian words");

// The records of the height pyramids, by column and row (see TPyramidSum).
// Every record lies at x >= 0, the last right side at x = 97. A side is
// added as whole vectors, its unused lanes adding zeros to the rows below,
// which run into the next column: the sides have one column more.
constexpr int kColumns = 98;
constexpr int kHillRadiusMax = kHillRadius.Base + kHillRadius.Span - 1;
static_assert(kPeakX.Base - kPeakRadius + 1 >= 0 &&
              kHillX.Base - kHillRadiusMax + 1 >= 0);
static_assert(kPeakX.Base + kPeakX.Span - 1 + kPeakRadius + 1 < kColumns &&
              kHillX.Base + kHillX.Span - 1 + kHillRadiusMax + 1 < kColumns);
// Every end lies in rows 0 ... 63: y - r >= 0 and y + r <= 63.
static_assert(kPeakY.Base - kPeakRadius >= 0 &&
              kHillY.Base - kHillRadiusMax >= 0);
static_assert(kPeakY.Base + kPeakY.Span - 1 + kPeakRadius < MapHeight &&
              kHillY.Base + kHillY.Span - 1 + kHillRadiusMax < MapHeight);
static_assert(MapHeight == 64 && 2 * kPeakRadius - 1 <= 32 &&
              2 * kHillRadiusMax - 1 <= 32);
static_assert(kPeaks % 2 == 0 && kHills % 2 == 0);

constexpr int kStamps = kPeaks + kHills;
constexpr int At(int x, int y) { return x * MapHeight + y; }

// Zero between calls: the sweep clears what it reads.
struct alignas(64) TRecords {
  int16_t Sides[kColumns + 1][MapHeight];
  int16_t Down[kColumns][MapHeight];  // diagonals going down-right
  int16_t Up[kColumns][MapHeight];    // diagonals going up-right
};
thread_local TRecords records;

// The places of every height stamp, as offsets of At, from the draws.
struct alignas(64) TPlaces {
  int32_t Left[kStamps], Right[kStamps];   // each side's first cell
  int32_t Top[kStamps], Bottom[kStamps];   // the diagonals' starts
  int32_t Below[kStamps], Above[kStamps];  // and their ends
  int32_t Kind[kStamps];                   // a hill's radius less the least
};

// The sides' runs: 2r - 1 cells of amount, then zeros, 32 lanes (whole
// vectors of any width up to 512 bits), by sign (0: -amount) and, for a
// hill, kind.
struct alignas(64) TRuns {
  int16_t Peak[2][32] = {};
  int16_t Hill[2][kHillRadius.Span][32] = {};
  constexpr TRuns() {
    for (int i = 0; i < 2 * kPeakRadius - 1; ++i) {
      Peak[0][i] = -kPeakAmount;
      Peak[1][i] = kPeakAmount;
    }
    for (int k = 0; k < kHillRadius.Span; ++k)
      for (int i = 0; i < 2 * (kHillRadius.Base + k) - 1; ++i) {
        Hill[0][k][i] = -kHillAmount;
        Hill[1][k][i] = kHillAmount;
      }
  }
};
alignas(64) constexpr TRuns kRuns;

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

}  // namespace fast_fields
#endif                             // VORLUNE_FAST_FIELDS_SHARED

// ---- Each target -----------------------------------------------------------
HWY_BEFORE_NAMESPACE();
#include "core/FastTargetBegin.h"  // NOLINT: once per target
namespace fast_fields {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
using fast_rows::HWY_NAMESPACE::MaskOfRows;
using fast_rows::HWY_NAMESPACE::RowsOf;

#if HWY_TARGET != HWY_SCALAR  // one lane a vector: the baseline's portable form

using D = hn::ScalableTag<int16_t>;  // fixed-width targets only
using V = hn::Vec<D>;
constexpr int kN = static_cast<int>(hn::MaxLanes(D()));
constexpr int kVecs = MapHeight / kN;  // a column: 8, 4 or 2 vectors
static_assert(kN >= 8 && kN <= 32 && MapHeight % kN == 0);

struct TColumn {
  // A constructor of its own: GCC 12 does not compile the implicit one for
  // the target ("inlining failed ... target specific option mismatch").
  HWY_INLINE TColumn() {}
  V r[kVecs];
};

// Lane i takes lane i - 1 of the column (lane 0 of the first vector zero):
// `a` is one vector of it, `before` the vector above it. Highway 1.0.3 has
// no lane shift across 128-bit blocks (Slide1Up and Slide1Down came later)
// and no 16-bit TableLookupLanes, so this is each width's own: within one
// block a byte shift; across two, the neighbouring halves brought in first
// (vperm2i128); AVX-512 has the one two-register 16-bit permute, vpermt2w,
// which Highway does not offer.
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
struct TPermutes {
  int16_t Down[32] = {}, Up[32] = {};
  constexpr TPermutes() {
    for (int i = 0; i < 32; ++i) {
      Down[i] = static_cast<int16_t>(i == 0 ? 32 + 31 : i - 1);
      Up[i] = static_cast<int16_t>(i == 31 ? 32 + 0 : i + 1);
    }
  }
};
alignas(64) constexpr TPermutes kPermutes;
#endif
HWY_INLINE V MovedDown(V a, V before) {
  const D d;
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
  // Index 32 + i is lane i of the second register.
  return V{_mm512_permutex2var_epi16(a.raw, hn::Load(d, kPermutes.Down).raw,
                                     before.raw)};
#else
  if constexpr (kN == 8) return hn::CombineShiftRightBytes<14>(d, a, before);
  return hn::CombineShiftRightBytes<14>(d, a,
                                        hn::ConcatLowerUpper(d, a, before));
#endif
}
// Lane i takes lane i + 1 (the last of the last vector zero).
HWY_INLINE V MovedUp(V a, V after) {
  const D d;
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
  return V{_mm512_permutex2var_epi16(a.raw, hn::Load(d, kPermutes.Up).raw,
                                     after.raw)};
#else
  if constexpr (kN == 8) return hn::CombineShiftRightBytes<2>(d, after, a);
  return hn::CombineShiftRightBytes<2>(d, hn::ConcatLowerUpper(d, after, a), a);
#endif
}

HWY_INLINE TColumn ColumnMovedDown(const TColumn& a) {
  TColumn m;
  for (int k = 0; k < kVecs; ++k)
    m.r[k] = MovedDown(a.r[k], k ? a.r[k - 1] : hn::Zero(D()));
  return m;
}
HWY_INLINE TColumn ColumnMovedUp(const TColumn& a) {
  TColumn m;
  for (int k = 0; k < kVecs; ++k)
    m.r[k] = MovedUp(a.r[k], k + 1 < kVecs ? a.r[k + 1] : hn::Zero(D()));
  return m;
}

// A column of records, read and cleared.
HWY_INLINE TColumn Take(int16_t* cells) {
  const D d;
  TColumn c;
  for (int k = 0; k < kVecs; ++k) {
    c.r[k] = hn::Load(d, cells + kN * k);
    hn::Store(hn::Zero(d), d, cells + kN * k);
  }
  return c;
}

// draws[k] = the high half of state_k * span_k, 32 x 32 -> 64 bits (where
// state_k = A_k * state + C_k): the products of the even lanes and of the
// odd lanes apart, then put together.
uint32_t DrawPhase(uint32_t state, const phase_draws::TSpans& spans,
                   uint32_t (&draws)[phase_draws::kPhaseDraws]) {
  using phase_draws::kJumps;
  using phase_draws::kPhaseDraws;
  const hn::CappedTag<uint32_t, 8> d32;
  const hn::Repartition<uint64_t, decltype(d32)> d64;
  const auto first = hn::Set(d32, state);
  const int n = static_cast<int>(hn::Lanes(d32));
  static_assert(kPhaseDraws % 16 == 0);
  for (int k = 0; k < kPhaseDraws; k += n) {
    const auto next = hn::Add(hn::Mul(hn::LoadU(d32, kJumps.Mul + k), first),
                              hn::LoadU(d32, kJumps.Add + k));
    const auto span = hn::LoadU(d32, spans.v + k);
    const auto even = hn::ShiftRight<32>(hn::MulEven(next, span));
    const auto odd = hn::MulEven(
        hn::BitCast(d32, hn::ShiftRight<32>(hn::BitCast(d64, next))),
        hn::BitCast(d32, hn::ShiftRight<32>(hn::BitCast(d64, span))));
    hn::StoreU(hn::OddEven(hn::BitCast(d32, odd), hn::BitCast(d32, even)), d32,
               draws + k);
  }
  return kJumps.Mul[kPhaseDraws - 1] * state + kJumps.Add[kPhaseDraws - 1];
}

// ---- The heights --------------------------------------------------------

HWY_INLINE uint32_t PlaceHeights(uint32_t seed, TPlaces& p) {
  HWY_ALIGN uint32_t d[phase_draws::kPhaseDraws];
  const uint32_t after = DrawPhase(seed, phase_draws::kHeightSpans, d);
  const auto place = [&](int i, int x, int y, int r) {
    p.Left[i] = At(x - r + 1, y - r + 1);
    p.Right[i] = At(x + r + 1, y - r + 1);
    p.Top[i] = At(x - r + 2, y - r + 1);
    p.Bottom[i] = At(x - r + 2, y + r - 1);
    p.Below[i] = At(x + r + 1, y + r);
    p.Above[i] = At(x + r + 1, y - r);
  };
  for (int i = 0; i < kPeaks; ++i)
    place(i, kPeakX.Base + static_cast<int>(d[2 * i + 1]),
          kPeakY.Base + static_cast<int>(d[2 * i]), kPeakRadius);
  const uint32_t* hill = d + 2 * kPeaks;
  for (int i = 0; i < kHills; ++i) {
    p.Kind[kPeaks + i] = static_cast<int>(hill[3 * i]);
    place(kPeaks + i, kHillX.Base + static_cast<int>(hill[3 * i + 2]),
          kHillY.Base + static_cast<int>(hill[3 * i + 1]),
          kHillRadius.Base + static_cast<int>(hill[3 * i]));
  }
  return after;
}

// The ends of stamp i's diagonals, wrapping modulo 2^16 as TPyramidSum's.
HWY_INLINE void AddEnds(TRecords& rec, const TPlaces& p, int i, int16_t a) {
  int16_t* down = &rec.Down[0][0];
  int16_t* up = &rec.Up[0][0];
  down[p.Top[i]] = static_cast<int16_t>(down[p.Top[i]] - a);
  up[p.Bottom[i]] = static_cast<int16_t>(up[p.Bottom[i]] - a);
  down[p.Below[i]] = static_cast<int16_t>(down[p.Below[i]] + a);
  up[p.Above[i]] = static_cast<int16_t>(up[p.Above[i]] + a);
}

// The first kCells cells from `at` += run, in whole vectors of at most
// kCells rounded up to 16 lanes (the run's tail is zero): a hill's side is
// one 16-lane add where vectors are wider, so that no add reaches further
// than it must into the next stamp's cells, which the next add loads.
template <int kCells>
HWY_INLINE void AddRun(int16_t* HWY_RESTRICT at, const int16_t* run) {
  const hn::CappedTag<int16_t, (kCells + 15) / 16 * 16> d;
  const int n = static_cast<int>(hn::Lanes(d));
  for (int j = 0; j < (kCells + n - 1) / n; ++j)
    hn::StoreU(hn::Add(hn::LoadU(d, at + n * j), hn::Load(d, run + n * j)), d,
               at + n * j);
}

// Records the stamps drawn from `seed`; returns the state after them. The
// places of every stamp first, then only the writes, a stamp of each sign
// a step (stamp i of a kind adds -amount, +amount, ...).
HWY_INLINE uint32_t Record(TRecords& rec, uint32_t seed) {
  TPlaces p;
  const uint32_t after = PlaceHeights(seed, p);
  int16_t* sides = &rec.Sides[0][0];
  for (int i = 0; i < kPeaks; i += 2)
    for (int sign = 0; sign < 2; ++sign) {
      AddRun<2 * kPeakRadius - 1>(sides + p.Left[i + sign], kRuns.Peak[sign]);
      AddRun<2 * kPeakRadius - 1>(sides + p.Right[i + sign], kRuns.Peak[sign]);
      AddEnds(rec, p, i + sign,
              static_cast<int16_t>(StampAmount(sign, kPeakAmount)));
    }
  for (int i = kPeaks; i < kStamps; i += 2)
    for (int sign = 0; sign < 2; ++sign) {
      const int16_t* run = kRuns.Hill[sign][p.Kind[i + sign]];
      AddRun<2 * kHillRadiusMax - 1>(sides + p.Left[i + sign], run);
      AddRun<2 * kHillRadiusMax - 1>(sides + p.Right[i + sign], run);
      AddEnds(rec, p, i + sign,
              static_cast<int16_t>(StampAmount(sign, kHillAmount)));
    }
  return after;
}

// Sums the records into the field column by column, clearing them; the
// number of sea cells. With kWrite, into the field; with `dryable`, the
// rows of each column that are low or middle land (ice or desert where
// arid) as well.
template <bool kWrite>
HWY_INLINE int Sweep(TRecords& rec, int32_t (&field)[MapWidth][MapHeight],
                     uint64_t* dryable) {
  const D d;
  const hn::Half<D> dh;
  const hn::Rebind<int32_t, decltype(dh)> d32;
  TColumn dn, up, sl, v;
  for (int k = 0; k < kVecs; ++k)
    dn.r[k] = up.r[k] = sl.r[k] = v.r[k] = hn::Zero(d);
  const V sea = hn::Set(d, static_cast<int16_t>(kLowLandFrom));
  const V high = hn::Set(d, static_cast<int16_t>(kHighLandFrom));
  int count = 0;
  for (int c = 0; c < kColumns; ++c) {
    const TColumn side = Take(rec.Sides[c]);
    const TColumn endD = Take(rec.Down[c]);
    const TColumn endU = Take(rec.Up[c]);
    if (c >= MapWidth) continue;  // beyond the grid: only cleared
    const TColumn movedD = ColumnMovedDown(dn), movedU = ColumnMovedUp(up);
    hn::Mask<D> isSea[kVecs], isLow[kVecs];
    for (int k = 0; k < kVecs; ++k) {
      dn.r[k] = hn::Add(movedD.r[k], endD.r[k]);
      up.r[k] = hn::Add(movedU.r[k], endU.r[k]);
      sl.r[k] = hn::Add(sl.r[k], hn::Add(side.r[k], hn::Add(dn.r[k], up.r[k])));
      v.r[k] = hn::Add(v.r[k], sl.r[k]);
      if constexpr (kWrite) {
        int32_t* at = field[c] + kN * k;
        hn::StoreU(hn::PromoteTo(d32, hn::LowerHalf(dh, v.r[k])), d32, at);
        hn::StoreU(hn::PromoteTo(d32, hn::UpperHalf(dh, v.r[k])), d32,
                   at + kN / 2);
      }
      isSea[k] = hn::Lt(v.r[k], sea);
      isLow[k] = hn::Lt(v.r[k], high);
    }
    if (dryable) {
      const uint64_t seaRows = RowsOf(d, isSea);
      count += std::popcount(seaRows);
      dryable[c] = ~seaRows & RowsOf(d, isLow);
    } else {
      for (int k = 0; k < kVecs; ++k)
        count += static_cast<int>(hn::CountTrue(d, isSea[k]));
    }
  }
  for (int k = 0; k < kVecs; ++k)  // the spill column of the last sides
    hn::Store(hn::Zero(d), d, rec.Sides[kColumns] + kN * k);
  return count;
}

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

int SetHeights(TGenMap& map, int32_t seed) {
  map.Random.Seed = Record(records, static_cast<uint32_t>(seed));
  return Sweep<true>(records, map.Height, nullptr);
}

int CountSea(TGenMap& map, int32_t seed) {
  map.Random.Seed = Record(records, static_cast<uint32_t>(seed));
  return Sweep<false>(records, map.Height, nullptr);
}

TGenMap::TFieldCounts CountFields(TGenMap& map, int32_t seed) {
  thread_local uint64_t dryable[MapWidth];
  map.Random.Seed = Record(records, static_cast<uint32_t>(seed));
  TGenMap::TFieldCounts n;
  n.Sea = Sweep<false>(records, map.Height, dryable);
  map.Random.Seed = StampBelts(aridity, map.Random.Seed);
  n.Dry = CountBelts(aridity, dryable);
  return n;
}

void SetAridities(TGenMap& map, TGenMap::TDryCells* dry, TFirstPass* pass) {
  map.Random.Seed = StampBelts(aridity, map.Random.Seed);
  SweepBelts(aridity, map, dry, pass);
}

}  // namespace HWY_NAMESPACE
}  // namespace fast_fields

// The rest of the table, in FastMaps.cpp.
namespace fast_maps {
namespace HWY_NAMESPACE {
void WriteBack(TGenMap& map, const uint64_t* passed, const uint64_t* second,
               size_t stride);
std::array<int, TerrainClassCount> TerrainCounts(const TGenMap& map);
void SeaMaskOfTerrain(const TGenMap& map, uint64_t (&isSea)[MapWidth]);
void SeaMaskOfHeights(const TGenMap& map, uint64_t (&isSea)[MapWidth]);
}  // namespace HWY_NAMESPACE
}  // namespace fast_maps

namespace fast_fields {
namespace HWY_NAMESPACE {
extern const TFastPath kFastPath = {&SetHeights,
                                    &CountSea,
                                    &CountFields,
                                    &SetAridities,
                                    &DrawPhase,
                                    &fast_maps::HWY_NAMESPACE::WriteBack,
                                    &fast_maps::HWY_NAMESPACE::TerrainCounts,
                                    &fast_maps::HWY_NAMESPACE::SeaMaskOfTerrain,
                                    &fast_maps::HWY_NAMESPACE::SeaMaskOfHeights,
                                    hwy::TargetName(HWY_TARGET)};

#endif                           // HWY_TARGET != HWY_SCALAR
}  // namespace HWY_NAMESPACE
}  // namespace fast_fields
#include "core/FastTargetEnd.h"  // NOLINT: once per target
HWY_AFTER_NAMESPACE();

// ---- The table of each clone (compiled once) ----------------------------
#if HWY_ONCE
const TFastPath* FastPathOf(TClone clone) {
  switch (clone) {
#if defined(VORLUNE_FAST_PATH_X86)
    case TClone::Sse4:
      return &fast_fields::N_SSE4::kFastPath;
    case TClone::Avx2:
      return &fast_fields::N_AVX2::kFastPath;
    case TClone::Avx3:
      return &fast_fields::N_AVX3::kFastPath;
    case TClone::Avx3Dl:
      return &fast_fields::N_AVX3_DL::kFastPath;
#elif defined(VORLUNE_FAST_PATH_STATIC)
    case TClone::Vector:
      return &fast_fields::HWY_NAMESPACE::kFastPath;
#endif
    default:
      return nullptr;
  }
}
#endif
#endif  // a fast path here
