// The fast path's heights (FastPath.h has its overview): the draws of a
// stamping phase, the records of the 300 height stamps and the sweep that
// turns them into the field, or only counts its sea and the rows that could
// be ice or desert; and the table of the fast path's entry points, one a
// clone.
#include "core/FastPath.h"

#if !defined(VORLUNE_FAST_PATH_X86) && !defined(VORLUNE_FAST_PATH_STATIC)
// No fast path on this processor (i686, s390x): the portable forms.
const TFastPath* FastPathOf(TClone) { return nullptr; }
#else

#include <bit>
#include <cstring>

#include "core/GenerationRules.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "core/FastHeights.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/FastRows-inl.h"

// ---- What every target shares (compiled once) ---------------------------
#ifndef VORLUNE_FAST_HEIGHTS_SHARED
#define VORLUNE_FAST_HEIGHTS_SHARED
namespace fast_path {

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

}  // namespace fast_path
#endif                             // VORLUNE_FAST_HEIGHTS_SHARED

// ---- Each target -----------------------------------------------------------
HWY_BEFORE_NAMESPACE();
#include "core/FastTargetBegin.h"  // NOLINT: once per target
namespace fast_path {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR  // one lane a vector: the baseline's portable form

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

// ---- The entry points ---------------------------------------------------

// What FastAridity.cpp and FastMaps.cpp give the table.
void SetAridities(TGenMap& map, TGenMap::TDryCells* dry, TFirstPass* pass);
TGenMap::TDryCells CountDry(TGenMap& map, const uint64_t* dryable);
void WriteBack(TGenMap& map, const uint64_t* passed, const uint64_t* second,
               size_t stride);
std::array<int, TerrainClassCount> TerrainCounts(const TGenMap& map);
void SeaMaskOfTerrain(const TGenMap& map, uint64_t (&isSea)[MapWidth]);
void SeaMaskOfHeights(const TGenMap& map, uint64_t (&isSea)[MapWidth]);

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
  n.Dry = CountDry(map, dryable);
  return n;
}

extern const TFastPath kFastPath = {
    &SetHeights,       &CountSea,
    &CountFields,      &SetAridities,
    &DrawPhase,        &WriteBack,
    &TerrainCounts,    &SeaMaskOfTerrain,
    &SeaMaskOfHeights, hwy::TargetName(HWY_TARGET)};

#endif                           // HWY_TARGET != HWY_SCALAR
}  // namespace HWY_NAMESPACE
}  // namespace fast_path
#include "core/FastTargetEnd.h"  // NOLINT: once per target
HWY_AFTER_NAMESPACE();

// ---- The table of each clone (compiled once) ----------------------------
#if HWY_ONCE
const TFastPath* FastPathOf(TClone clone) {
  switch (clone) {
#if defined(VORLUNE_FAST_PATH_X86)
    case TClone::Sse4:
      return &fast_path::N_SSE4::kFastPath;
    case TClone::Avx2:
      return &fast_path::N_AVX2::kFastPath;
    case TClone::Avx3:
      return &fast_path::N_AVX3::kFastPath;
    case TClone::Avx3Dl:
      return &fast_path::N_AVX3_DL::kFastPath;
#elif defined(VORLUNE_FAST_PATH_STATIC)
    case TClone::Vector:
      return &fast_path::HWY_NAMESPACE::kFastPath;
#endif
    default:
      return nullptr;
  }
}
#endif
#endif  // a fast path here
