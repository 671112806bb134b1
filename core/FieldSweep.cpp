#include "core/FieldSweep.h"

#ifdef VORLUNE_HAS_CLONES

// GCC 12's own intrinsics start some results from an "undefined" vector
// and then warn that it may be used uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <bit>
#include <cstring>

#include "core/GenerationRules.h"
#include "core/PhaseDraws.h"

namespace {

using phase_draws::kAriditySpans;
using phase_draws::kHeightSpans;
using phase_draws::kPhaseDraws;

// The records of the height pyramids, by column x and row, 16 bits a cell
// (see TPyramidSum: the sides, and both ends of each diagonal). Every
// height stamp's records lie at x >= 0, so no margin is kept on the left;
// the last right side is at x = 97. A side is added as one vector of 16 or
// 32 cells, its unused cells adding zeros to the rows below it, which run
// into the next column: the sides have one column more for the last.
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
// A side's vector: 2r - 1 cells of the peaks within 32, of the hills
// within 16; the stamps alternate -amount, +amount in pairs.
static_assert(MapHeight == 64 && kPeakRadius == 10 && kHillRadiusMax <= 8);
static_assert(kPeaks % 2 == 0 && kHills % 2 == 0);

struct alignas(64) TRecords {
  int16_t Sides[kColumns + 1][MapHeight];
  int16_t Down[kColumns][MapHeight];  // diagonals going down-right
  int16_t Up[kColumns][MapHeight];    // diagonals going up-right
};
// Zero between calls: the sweep clears what it reads.
thread_local TRecords records;

constexpr int kStamps = kPeaks + kHills;
constexpr int At(int x, int y) { return x * MapHeight + y; }

// The index vectors of the lane shifts of a column held as two registers
// (rows 0 ... 31, 32 ... 63): down, row y takes row y - 1; up, row y + 1.
struct TShifts {
  int16_t DownLo[32], DownHi[32], UpLo[32], UpHi[32];
  constexpr TShifts() : DownLo(), DownHi(), UpLo(), UpHi() {
    for (int i = 0; i < 32; ++i) {
      DownLo[i] = static_cast<int16_t>(i == 0 ? 0 : i - 1);  // lane 0 zeroed
      DownHi[i] = static_cast<int16_t>(31 + i);  // low's 31, then high's i - 1
      UpLo[i] = static_cast<int16_t>(i + 1);     // low's i + 1, then high's 0
      UpHi[i] = static_cast<int16_t>(i == 31 ? 0 : i + 1);  // lane 31 zeroed
    }
  }
};
alignas(64) constexpr TShifts kShifts;

__attribute__((target("arch=x86-64-v4"))) inline void AddRun(int16_t* at,
                                                             __m512i run) {
  _mm512_storeu_si512(at, _mm512_add_epi16(_mm512_loadu_si512(at), run));
}

// Every form here runs on AVX2 at least.
#define VORLUNE_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))

// The places of every height stamp, as offsets in a column-major array of
// 64 rows (At), from the draws: arithmetic on the draws, many at a time.
struct alignas(64) TPlaces {
  int32_t Left[kStamps], Right[kStamps];   // each side's first cell
  int32_t Top[kStamps], Bottom[kStamps];   // the diagonals' starts
  int32_t Below[kStamps], Above[kStamps];  // and their ends
  int32_t Kind[kStamps];                   // a hill's radius less the least
};
VORLUNE_AVX2 inline uint32_t PlaceHeights(uint32_t seed, TPlaces& p) {
  alignas(64) uint32_t d[kPhaseDraws];
  const uint32_t after = phase_draws::DrawAllWide(seed, kHeightSpans, d);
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

// The ends of stamp i's diagonals; stamp i of a batch adds
// StampAmount(i, amount): -amount, +amount, ...
// The records wrap modulo 2^16, as TPyramidSum's do.
inline void AddEnds(TRecords& rec, const TPlaces& p, int i, int16_t a) {
  const auto add = [](int16_t& cell, int amount) {
    cell = static_cast<int16_t>(cell + amount);
  };
  int16_t* down = &rec.Down[0][0];
  int16_t* up = &rec.Up[0][0];
  add(down[p.Top[i]], -a);
  add(up[p.Bottom[i]], -a);
  add(down[p.Below[i]], a);
  add(up[p.Above[i]], a);
}

// The sides' runs: 2r - 1 cells of amount, then zeros; a peak's in 32
// lanes, a hill's in 16, by sign (0: -amount) and, for a hill, kind.
struct TRuns {
  int16_t Peak[2][32] = {};
  int16_t Hill[2][kHillRadius.Span][16] = {};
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

VORLUNE_AVX2 inline void AddRun2(int16_t* at, __m256i run) {
  auto* cells = reinterpret_cast<__m256i*>(at);
  _mm256_storeu_si256(cells, _mm256_add_epi16(_mm256_loadu_si256(cells), run));
}

// The hills' records: a side of up to 9 cells is one 16-lane add. (AVX2,
// which every processor with AVX-512 has too: both forms use it.)
VORLUNE_AVX2 inline void RecordHills(TRecords& rec, const TPlaces& p) {
  int16_t* sides = &rec.Sides[0][0];
  for (int i = kPeaks; i < kStamps; i += 2)  // -amount, then +amount
    for (int sign = 0; sign < 2; ++sign) {
      const __m256i run = _mm256_load_si256(
          reinterpret_cast<const __m256i*>(kRuns.Hill[sign][p.Kind[i + sign]]));
      AddRun2(sides + p.Left[i + sign], run);
      AddRun2(sides + p.Right[i + sign], run);
      AddEnds(rec, p, i + sign,
              static_cast<int16_t>(StampAmount(sign, kHillAmount)));
    }
}

// Records the stamps drawn from `seed`; returns the state after them. The
// places of every stamp first, then only the writes, a stamp of each sign
// a step.
__attribute__((target("arch=x86-64-v4"))) uint32_t Record(TRecords& rec,
                                                          uint32_t seed) {
  TPlaces p;
  const uint32_t after = PlaceHeights(seed, p);
  int16_t* sides = &rec.Sides[0][0];
  const __m512i peak[2] = {_mm512_load_si512(kRuns.Peak[0]),
                           _mm512_load_si512(kRuns.Peak[1])};
  for (int i = 0; i < kPeaks; i += 2)  // -amount, then +amount
    for (int sign = 0; sign < 2; ++sign) {
      AddRun(sides + p.Left[i + sign], peak[sign]);
      AddRun(sides + p.Right[i + sign], peak[sign]);
      AddEnds(rec, p, i + sign,
              static_cast<int16_t>(StampAmount(sign, kPeakAmount)));
    }
  RecordHills(rec, p);
  return after;
}

__attribute__((target("arch=x86-64-v4"))) inline void StoreColumn(
    int32_t* column, __m512i lo, __m512i hi) {
  _mm512_storeu_si512(column,
                      _mm512_cvtepi16_epi32(_mm512_castsi512_si256(lo)));
  _mm512_storeu_si512(column + 16,
                      _mm512_cvtepi16_epi32(_mm512_extracti64x4_epi64(lo, 1)));
  _mm512_storeu_si512(column + 32,
                      _mm512_cvtepi16_epi32(_mm512_castsi512_si256(hi)));
  _mm512_storeu_si512(column + 48,
                      _mm512_cvtepi16_epi32(_mm512_extracti64x4_epi64(hi, 1)));
}

// A column of records, read and cleared.
__attribute__((target("arch=x86-64-v4"))) inline void Take(int16_t* cells,
                                                           __m512i& lo,
                                                           __m512i& hi) {
  lo = _mm512_load_si512(cells);
  hi = _mm512_load_si512(cells + 32);
  _mm512_store_si512(cells, _mm512_setzero_si512());
  _mm512_store_si512(cells + 32, _mm512_setzero_si512());
}

// Sums the records into the field column by column, clearing them; the
// number of sea cells. The diagonal sums stay in registers: each column
// moves them one row (down-right, up-right) and adds the column's ends.
// With kWrite, into the field; with `dryable`, the rows of each column that
// are low or middle land (ice or desert where arid) as well.
template <bool kWrite>
__attribute__((target("arch=x86-64-v4"))) int Sweep(
    TRecords& rec, int32_t (&field)[MapWidth][MapHeight],
    uint64_t* dryable = nullptr) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512i downLo = _mm512_load_si512(kShifts.DownLo);
  const __m512i downHi = _mm512_load_si512(kShifts.DownHi);
  const __m512i upLo = _mm512_load_si512(kShifts.UpLo);
  const __m512i upHi = _mm512_load_si512(kShifts.UpHi);
  const __m512i sea = _mm512_set1_epi16(kLowLandFrom);
  const __m512i high = _mm512_set1_epi16(kHighLandFrom);
  __m512i dLo = zero, dHi = zero, uLo = zero, uHi = zero;
  __m512i sLo = zero, sHi = zero, vLo = zero, vHi = zero;
  int count = 0;
  for (int c = 0; c < kColumns; ++c) {
    __m512i sideLo, sideHi, endDLo, endDHi, endULo, endUHi;
    Take(rec.Sides[c], sideLo, sideHi);
    Take(rec.Down[c], endDLo, endDHi);
    Take(rec.Up[c], endULo, endUHi);
    if (c >= MapWidth) continue;  // beyond the grid: only cleared
    const __m512i movedDHi = _mm512_permutex2var_epi16(dLo, downHi, dHi);
    const __m512i movedDLo =
        _mm512_maskz_permutexvar_epi16(0xFFFFFFFEu, downLo, dLo);
    const __m512i movedULo = _mm512_permutex2var_epi16(uLo, upLo, uHi);
    const __m512i movedUHi =
        _mm512_maskz_permutexvar_epi16(0x7FFFFFFFu, upHi, uHi);
    dLo = _mm512_add_epi16(movedDLo, endDLo);
    dHi = _mm512_add_epi16(movedDHi, endDHi);
    uLo = _mm512_add_epi16(movedULo, endULo);
    uHi = _mm512_add_epi16(movedUHi, endUHi);
    sLo = _mm512_add_epi16(
        sLo, _mm512_add_epi16(sideLo, _mm512_add_epi16(dLo, uLo)));
    sHi = _mm512_add_epi16(
        sHi, _mm512_add_epi16(sideHi, _mm512_add_epi16(dHi, uHi)));
    vLo = _mm512_add_epi16(vLo, sLo);
    vHi = _mm512_add_epi16(vHi, sHi);
    if constexpr (kWrite) StoreColumn(field[c], vLo, vHi);
    const uint64_t seaRows = _mm512_cmplt_epi16_mask(vLo, sea) |
                             uint64_t{_mm512_cmplt_epi16_mask(vHi, sea)} << 32;
    count += std::popcount(seaRows);
    if (dryable)
      dryable[c] =
          ~seaRows & (_mm512_cmplt_epi16_mask(vLo, high) |
                      uint64_t{_mm512_cmplt_epi16_mask(vHi, high)} << 32);
  }
  // The spill column of the last sides.
  _mm512_store_si512(rec.Sides[kColumns], zero);
  _mm512_store_si512(rec.Sides[kColumns] + 32, zero);
  return count;
}

// The aridity, stamped directly, compact: the belts' stamps reach only
// rows 0 ... 7, 22 ... 29, 43 ... 50 and 56 ... 63, so each belt keeps a
// window of 8 rows, the four side by side in 32 lanes of a column; the
// columns are x + 2 for x = -2 ... 97, so that a stamp cut off by the left
// or right edge is stamped whole and the sweep keeps the grid's columns.
// A stamp of radius 3 covers 5 columns: one 8-lane add each.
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
static_assert(kBeltY[0].Span <= 4 && kBeltY[1].Span <= 4 &&
              kBeltY[2].Span <= 4 && kBeltY[3].Span <= 4);
alignas(64) constexpr TAridityPatterns kAridityPatterns;

// Where each row of a column is in the compact column (-1: in none).
struct TExpansion {
  int16_t Lo[32] = {}, Hi[32] = {};
  uint32_t LoMask = 0, HiMask = 0;
  constexpr TExpansion() {
    for (int row = 0; row < MapHeight; ++row)
      for (int b = 0; b < kBelts; ++b)
        if (InWindow(b, row)) {
          const auto lane =
              static_cast<int16_t>(kWindowLane[b] + row - kWindowRow[b]);
          if (row < 32) {
            Lo[row] = lane;
            LoMask |= 1u << row;
          } else {
            Hi[row - 32] = lane;
            HiMask |= 1u << (row - 32);
          }
        }
  }
};
alignas(64) constexpr TExpansion kExpansion;

// Zero between calls: the sweep clears what it reads.
struct alignas(64) TAridityRecords {
  int16_t Cells[kAridColumns][32];
};
thread_local TAridityRecords aridity;

// Stamps the belts drawn from `state`; returns the state after them. (Only
// 16-byte vectors, which every x86-64 has: one body for every form.)
VORLUNE_AVX2 inline uint32_t StampBelts(TAridityRecords& rec, uint32_t state) {
  alignas(64) uint32_t d[kPhaseDraws];
  const uint32_t after = phase_draws::DrawAllWide(state, kAriditySpans, d);
  for (int b = 0; b < kBelts; ++b) {
    const uint32_t* stamp = d + 2 * kBeltStamps * b;
    for (int i = 0; i < kBeltStamps; i += 2)  // -amount, then +amount
      for (int sign = 0; sign < 2; ++sign, stamp += 2) {
        // Column x - 2 + 2 is the first the stamp reaches.
        int16_t* at = &rec.Cells[kBeltX.Base + static_cast<int>(stamp[1])]
                                [kWindowLane[b]];
        const auto& pattern = kAridityPatterns.v[b][stamp[0]];
        for (int dx = 0; dx < 5; ++dx) {
          auto* cells = reinterpret_cast<__m128i*>(at + 32 * dx);
          _mm_store_si128(
              cells,
              _mm_add_epi16(_mm_load_si128(cells),
                            _mm_load_si128(reinterpret_cast<const __m128i*>(
                                pattern[dx][sign]))));
        }
      }
  }
  return after;
}

// The rows of a column of heights below each bound of the classification:
// sea, low, middle and high land.
struct TBelow {
  uint64_t Low, Middle, High, Mountain;
};
__attribute__((target("arch=x86-64-v4"))) inline TBelow RowsBelow(
    const int32_t* column) {
  const __m512i low = _mm512_set1_epi32(kLowLandFrom);
  const __m512i middle = _mm512_set1_epi32(kMiddleLandFrom);
  const __m512i high = _mm512_set1_epi32(kHighLandFrom);
  const __m512i mountain = _mm512_set1_epi32(kMountainFrom);
  TBelow below{};
  for (int i = 0; i < 4; ++i) {
    const __m512i cells = _mm512_loadu_si512(column + 16 * i);
    const int at = 16 * i;
    below.Low |= uint64_t{_mm512_cmplt_epi32_mask(cells, low)} << at;
    below.Middle |= uint64_t{_mm512_cmplt_epi32_mask(cells, middle)} << at;
    below.High |= uint64_t{_mm512_cmplt_epi32_mask(cells, high)} << at;
    below.Mountain |= uint64_t{_mm512_cmplt_epi32_mask(cells, mountain)} << at;
  }
  return below;
}

// The first pass of a column (as MarkCodes and the batch classifier's
// masks make it) from its rows below each bound and its dry land.
__attribute__((target("arch=x86-64-v4"))) inline void MarkColumn(
    const TBelow& below, uint64_t dryRows, uint64_t polar,
    uint8_t (&codes)[MapHeight], TFirstPass& pass, int x) {
  enum : uint8_t { kDrawLow = TerrainClassCount };  // then middle, high
  const __m512i one = _mm512_set1_epi8(1);
  __m512i code = _mm512_set1_epi8(kDrawLow);
  code = _mm512_mask_add_epi8(code, ~below.Middle, code, one);
  code = _mm512_mask_add_epi8(code, ~below.High, code, one);
  code = _mm512_maskz_mov_epi8(~below.Low, code);  // sea: 0
  code =
      _mm512_mask_mov_epi8(code, ~below.Mountain, _mm512_set1_epi8(tcMountain));
  code = _mm512_mask_mov_epi8(
      code, dryRows,
      _mm512_mask_mov_epi8(_mm512_set1_epi8(tcDesert), polar,
                           _mm512_set1_epi8(tcIce)));
  _mm512_storeu_si512(codes, code);
  const uint64_t draws = ~below.Low & below.Mountain & ~dryRows;
  pass.Draws[x] = draws;
  pass.AtLeastMiddle[x] = draws & ~below.Middle;
  pass.High[x] = draws & ~below.High;
}

// Writes the compact aridity into the field, clearing it; with `dry`, the
// ice and desert cells, with the heights already set: arid low and middle
// land, ice on the polar rows; with `pass`, the first pass of the
// classification.
__attribute__((target("arch=x86-64-v4"))) void SweepBelts(
    TAridityRecords& rec, TGenMap& map, TGenMap::TDryCells* dry,
    TFirstPass* pass) {
  constexpr uint64_t kPolar = ~uint64_t{0} >> (64 - kPolarRowsBelow) |
                              ~uint64_t{0} << (kPolarRowsAbove + 1);
  const __m512i zero = _mm512_setzero_si512();
  const __m512i lo = _mm512_load_si512(kExpansion.Lo);
  const __m512i hi = _mm512_load_si512(kExpansion.Hi);
  const __m512i arid = _mm512_set1_epi16(kAridAbove);
  int ice = 0, desert = 0;
  for (int c = 0; c < kAridColumns; ++c) {
    const __m512i cells = _mm512_loadu_si512(rec.Cells[c]);
    _mm512_storeu_si512(rec.Cells[c], zero);   // 32 lanes: this column
    if (c < 2 || c >= MapWidth + 2) continue;  // beyond the grid
    const __m512i rowsLo =
        _mm512_maskz_permutexvar_epi16(kExpansion.LoMask, lo, cells);
    const __m512i rowsHi =
        _mm512_maskz_permutexvar_epi16(kExpansion.HiMask, hi, cells);
    StoreColumn(map.Aridity[c - 2], rowsLo, rowsHi);
    if (!dry && !pass) continue;
    const uint64_t aridRows = _mm512_cmpgt_epi16_mask(rowsLo, arid) |
                              uint64_t{_mm512_cmpgt_epi16_mask(rowsHi, arid)}
                                  << 32;
    const TBelow below = RowsBelow(map.Height[c - 2]);
    const uint64_t dryRows = aridRows & ~below.Low & below.High;
    ice += std::popcount(dryRows & kPolar);
    desert += std::popcount(dryRows & ~kPolar);
    if (pass)
      MarkColumn(below, dryRows, kPolar, map.Terrain[c - 2], *pass, c - 2);
  }
  if (dry) *dry = {ice, desert};
  if (pass) pass->Ready = true;
}

// The ice and desert cells of the compact aridity and the heights' dryable
// rows, writing no field; clears the records.
__attribute__((target("arch=x86-64-v4"))) TGenMap::TDryCells CountBelts(
    TAridityRecords& rec, const uint64_t* dryable) {
  constexpr uint64_t kPolar = ~uint64_t{0} >> (64 - kPolarRowsBelow) |
                              ~uint64_t{0} << (kPolarRowsAbove + 1);
  // The rows of the compact lanes, in order: a mask of them spreads the
  // lanes' bits onto their rows.
  uint64_t windows = 0;
  for (int b = 0; b < kBelts; ++b) windows |= uint64_t{0xFF} << kWindowRow[b];
  const __m512i zero = _mm512_setzero_si512();
  const __m512i arid = _mm512_set1_epi16(kAridAbove);
  int ice = 0, desert = 0;
  for (int c = 0; c < kAridColumns; ++c) {
    const __m512i cells = _mm512_loadu_si512(rec.Cells[c]);
    _mm512_storeu_si512(rec.Cells[c], zero);
    if (c < 2 || c >= MapWidth + 2) continue;
    const uint64_t dry =
        _pdep_u64(_mm512_cmpgt_epi16_mask(cells, arid), windows) &
        dryable[c - 2];
    ice += std::popcount(dry & kPolar);
    desert += std::popcount(dry & ~kPolar);
  }
  return {ice, desert};
}

// ---- The same on AVX2 -------------------------------------------------
// A column of 64 rows is four registers of 16 lanes. AVX2 has no 16-bit
// lane permute across a register: the shift of a column by one row joins
// each register with its neighbour's halves (vperm2i128) and shifts the
// pair by one lane (vpalignr). Bit masks of rows come from comparisons
// packed to bytes (vpacksswb, then the halves put in order) and vpmovmskb.

struct TColumn4 {
  __m256i r[4];  // rows 0-15, 16-31, 32-47, 48-63
};

VORLUNE_AVX2 uint32_t RecordAvx2(TRecords& rec, uint32_t seed) {
  TPlaces p;
  const uint32_t after = PlaceHeights(seed, p);
  int16_t* sides = &rec.Sides[0][0];
  for (int i = 0; i < kPeaks; i += 2)  // -amount, then +amount
    for (int sign = 0; sign < 2; ++sign) {
      const int16_t* run = kRuns.Peak[sign];
      for (const int32_t at : {p.Left[i + sign], p.Right[i + sign]}) {
        AddRun2(sides + at,
                _mm256_load_si256(reinterpret_cast<const __m256i*>(run)));
        AddRun2(sides + at + 16,
                _mm256_load_si256(reinterpret_cast<const __m256i*>(run + 16)));
      }
      AddEnds(rec, p, i + sign,
              static_cast<int16_t>(StampAmount(sign, kPeakAmount)));
    }
  RecordHills(rec, p);
  return after;
}

VORLUNE_AVX2 inline TColumn4 Take4(int16_t* cells) {
  TColumn4 c;
  for (int k = 0; k < 4; ++k) {
    auto* at = reinterpret_cast<__m256i*>(cells + 16 * k);
    c.r[k] = _mm256_load_si256(at);
    _mm256_store_si256(at, _mm256_setzero_si256());
  }
  return c;
}

// Row y takes row y - 1 (row 0 zero), and row y + 1 (row 63 zero).
VORLUNE_AVX2 inline TColumn4 MovedDown(const TColumn4& a) {
  TColumn4 m;
  for (int k = 0; k < 4; ++k) {
    const __m256i before = k ? a.r[k - 1] : _mm256_setzero_si256();
    m.r[k] = _mm256_alignr_epi8(
        a.r[k], _mm256_permute2x128_si256(a.r[k], before, 0x03), 14);
  }
  return m;
}
VORLUNE_AVX2 inline TColumn4 MovedUp(const TColumn4& a) {
  TColumn4 m;
  for (int k = 0; k < 4; ++k) {
    const __m256i after = k < 3 ? a.r[k + 1] : _mm256_setzero_si256();
    m.r[k] = _mm256_alignr_epi8(_mm256_permute2x128_si256(a.r[k], after, 0x21),
                                a.r[k], 2);
  }
  return m;
}

// The rows whose 16-bit lanes are all ones, as bits.
VORLUNE_AVX2 inline uint64_t RowsOf(const TColumn4& yes) {
  uint64_t rows = 0;
  for (int k = 0; k < 2; ++k) {
    const __m256i bytes = _mm256_permute4x64_epi64(
        _mm256_packs_epi16(yes.r[2 * k], yes.r[2 * k + 1]), 0xD8);
    rows |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(bytes))}
            << (32 * k);
  }
  return rows;
}
VORLUNE_AVX2 inline uint64_t RowsBelow4(const TColumn4& v, int16_t bound) {
  const __m256i b = _mm256_set1_epi16(bound);
  TColumn4 yes;
  for (int k = 0; k < 4; ++k) yes.r[k] = _mm256_cmpgt_epi16(b, v.r[k]);
  return RowsOf(yes);
}

template <bool kWrite>
VORLUNE_AVX2 int SweepAvx2(TRecords& rec, int32_t (&field)[MapWidth][MapHeight],
                           uint64_t* dryable = nullptr) {
  TColumn4 d{}, u{}, sl{}, v{};
  int count = 0;
  for (int c = 0; c < kColumns; ++c) {
    const TColumn4 side = Take4(rec.Sides[c]);
    const TColumn4 endD = Take4(rec.Down[c]);
    const TColumn4 endU = Take4(rec.Up[c]);
    if (c >= MapWidth) continue;
    const TColumn4 movedD = MovedDown(d), movedU = MovedUp(u);
    for (int k = 0; k < 4; ++k) {
      d.r[k] = _mm256_add_epi16(movedD.r[k], endD.r[k]);
      u.r[k] = _mm256_add_epi16(movedU.r[k], endU.r[k]);
      sl.r[k] = _mm256_add_epi16(
          sl.r[k],
          _mm256_add_epi16(side.r[k], _mm256_add_epi16(d.r[k], u.r[k])));
      v.r[k] = _mm256_add_epi16(v.r[k], sl.r[k]);
      if constexpr (kWrite) {
        auto* at = reinterpret_cast<__m256i*>(field[c] + 16 * k);
        _mm256_storeu_si256(
            at, _mm256_cvtepi16_epi32(_mm256_castsi256_si128(v.r[k])));
        _mm256_storeu_si256(
            at + 1, _mm256_cvtepi16_epi32(_mm256_extracti128_si256(v.r[k], 1)));
      }
    }
    const uint64_t seaRows = RowsBelow4(v, kLowLandFrom);
    count += std::popcount(seaRows);
    if (dryable) dryable[c] = ~seaRows & RowsBelow4(v, kHighLandFrom);
  }
  _mm256_store_si256(reinterpret_cast<__m256i*>(rec.Sides[kColumns]),
                     _mm256_setzero_si256());
  for (int k = 1; k < 4; ++k)
    _mm256_store_si256(reinterpret_cast<__m256i*>(rec.Sides[kColumns] + 16 * k),
                       _mm256_setzero_si256());
  return count;
}

// The compact aridity of a column: its arid lanes' rows, and (kWrite) the
// column written into the field: each belt's window of 8 rows is a half
// register, the rows between them zero.
VORLUNE_AVX2 inline uint64_t AridRows2(const __m256i (&cells)[2],
                                       uint64_t windows) {
  const __m256i arid = _mm256_set1_epi16(kAridAbove);
  const __m256i bytes = _mm256_permute4x64_epi64(
      _mm256_packs_epi16(_mm256_cmpgt_epi16(cells[0], arid),
                         _mm256_cmpgt_epi16(cells[1], arid)),
      0xD8);
  return _pdep_u64(static_cast<uint32_t>(_mm256_movemask_epi8(bytes)), windows);
}

VORLUNE_AVX2 inline void WriteBelts(const __m256i (&cells)[2],
                                    int32_t (&column)[MapHeight]) {
  const __m256i zero = _mm256_setzero_si256();
  for (int k = 0; k < 8; ++k)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(column + 8 * k), zero);
  // Lanes 0-7, 8-15, 16-23, 24-31: belts 0, 2, 3, 1 (kWindowLane).
  const int rows[4] = {kWindowRow[0], kWindowRow[2], kWindowRow[3],
                       kWindowRow[1]};
  for (int h = 0; h < 4; ++h) {
    const __m128i half = h % 2 ? _mm256_extracti128_si256(cells[h / 2], 1)
                               : _mm256_castsi256_si128(cells[h / 2]);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(column + rows[h]),
                        _mm256_cvtepi16_epi32(half));
  }
}
static_assert(kWindowLane[0] == 0 && kWindowLane[2] == 8 &&
              kWindowLane[3] == 16 && kWindowLane[1] == 24);

// The 64 heights of a column as bytes, saturated (every bound of the
// classification lies well within a byte), rows 0-31 and 32-63.
VORLUNE_AVX2 inline void HeightBytes(const int32_t (&column)[MapHeight],
                                     __m256i (&bytes)[2]) {
  const auto* cells = reinterpret_cast<const __m256i*>(column);
  for (int half = 0; half < 2; ++half) {
    __m256i words[2];
    for (int w = 0; w < 2; ++w) {
      const int k = 4 * half + 2 * w;
      words[w] = _mm256_permute4x64_epi64(
          _mm256_packs_epi32(_mm256_loadu_si256(cells + k),
                             _mm256_loadu_si256(cells + k + 1)),
          0xD8);
    }
    bytes[half] =
        _mm256_permute4x64_epi64(_mm256_packs_epi16(words[0], words[1]), 0xD8);
  }
}

VORLUNE_AVX2 inline uint64_t BitsOf2(const __m256i (&yes)[2]) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(yes[0])) |
         uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(yes[1]))} << 32;
}

// The first pass of a column, as MarkColumn makes it on AVX-512; the dry
// rows.
VORLUNE_AVX2 inline uint64_t MarkColumnAvx2(const TGenMap& map, int x,
                                            uint64_t aridRows,
                                            uint8_t (&codes)[MapHeight],
                                            TFirstPass& pass) {
  // The dry class of each row: ice on the polar rows, desert elsewhere.
  struct TDryCodes {
    uint8_t Of[MapHeight] = {};
    constexpr TDryCodes() {
      for (int y = 0; y < MapHeight; ++y)
        Of[y] = IsPolarRow(y) ? tcIce : tcDesert;
    }
  };
  static constexpr TDryCodes kDryCodes;
  __m256i h[2], below[4][2];
  HeightBytes(map.Height[x], h);
  const int8_t bounds[4] = {kLowLandFrom, kMiddleLandFrom, kHighLandFrom,
                            kMountainFrom};
  uint64_t rows[4];
  for (int b = 0; b < 4; ++b) {
    for (int k = 0; k < 2; ++k)
      below[b][k] = _mm256_cmpgt_epi8(_mm256_set1_epi8(bounds[b]), h[k]);
    rows[b] = BitsOf2(below[b]);
  }
  const uint64_t dry = aridRows & ~rows[0] & rows[2];
  // The dry rows as bytes: each row's bit of `dry`, spread to its byte.
  alignas(32) uint8_t dryBytes[MapHeight];
  for (int i = 0; i < MapHeight / 8; ++i) {
    const uint64_t spread =
        _pdep_u64(dry >> (8 * i), 0x0101010101010101u) * 0xFF;
    std::memcpy(dryBytes + 8 * i, &spread, 8);
  }
  for (int k = 0; k < 2; ++k) {
    // 8 + (h < 12) + (h < 20), each -1 when true: 6, 7 or 8.
    __m256i code = _mm256_add_epi8(_mm256_set1_epi8(8),
                                   _mm256_add_epi8(below[1][k], below[2][k]));
    code = _mm256_andnot_si256(below[0][k], code);  // sea: 0
    code = _mm256_blendv_epi8(_mm256_set1_epi8(tcMountain), code, below[3][k]);
    const __m256i dryHere =
        _mm256_load_si256(reinterpret_cast<const __m256i*>(dryBytes + 32 * k));
    code = _mm256_blendv_epi8(
        code,
        _mm256_loadu_si256(
            reinterpret_cast<const __m256i*>(kDryCodes.Of + 32 * k)),
        dryHere);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(codes + 32 * k), code);
  }
  const uint64_t draws = ~rows[0] & rows[3] & ~dry;
  pass.Draws[x] = draws;
  pass.AtLeastMiddle[x] = draws & ~rows[1];
  pass.High[x] = draws & ~rows[2];
  return dry;
}

// Writes the aridity (kWrite) and counts the ice and desert cells against
// `dryable` (when given), or makes the first pass (`pass`, with the
// heights set); clears the records.
template <bool kWrite>
VORLUNE_AVX2 TGenMap::TDryCells SweepBeltsAvx2(TAridityRecords& rec,
                                               TGenMap& map,
                                               const uint64_t* dryable,
                                               TFirstPass* pass = nullptr) {
  constexpr uint64_t kPolar = ~uint64_t{0} >> (64 - kPolarRowsBelow) |
                              ~uint64_t{0} << (kPolarRowsAbove + 1);
  uint64_t windows = 0;
  for (int b = 0; b < kBelts; ++b) windows |= uint64_t{0xFF} << kWindowRow[b];
  int ice = 0, desert = 0;
  for (int c = 0; c < kAridColumns; ++c) {
    __m256i cells[2];
    for (int k = 0; k < 2; ++k) {
      auto* at = reinterpret_cast<__m256i*>(rec.Cells[c] + 16 * k);
      cells[k] = _mm256_load_si256(at);
      _mm256_store_si256(at, _mm256_setzero_si256());
    }
    if (c < 2 || c >= MapWidth + 2) continue;
    if constexpr (kWrite) WriteBelts(cells, map.Aridity[c - 2]);
    if (!dryable && !pass) continue;
    const uint64_t dry =
        pass ? MarkColumnAvx2(map, c - 2, AridRows2(cells, windows),
                              map.Terrain[c - 2], *pass)
             : AridRows2(cells, windows) & dryable[c - 2];
    ice += std::popcount(dry & kPolar);
    desert += std::popcount(dry & ~kPolar);
  }
  if (pass) pass->Ready = true;
  return {ice, desert};
}

VORLUNE_AVX2 uint32_t StampBeltsAvx2(TAridityRecords& rec, uint32_t state) {
  return StampBelts(rec, state);
}
__attribute__((target("arch=x86-64-v4"))) uint32_t StampBeltsV4(
    TAridityRecords& rec, uint32_t state) {
  return StampBelts(rec, state);
}

}  // namespace

int SetHeightsOnV4(TGenMap& map, int32_t seed) {
  TRecords& rec = records;
  map.Random.Seed = Record(rec, static_cast<uint32_t>(seed));
  return Sweep<true>(rec, map.Height);
}

TGenMap::TFieldCounts CountFieldsOnV4(TGenMap& map, int32_t seed) {
  TRecords& heights = records;
  TAridityRecords& belts = aridity;
  thread_local uint64_t dryable[MapWidth];
  map.Random.Seed = Record(heights, static_cast<uint32_t>(seed));
  TGenMap::TFieldCounts n;
  n.Sea = Sweep<false>(heights, map.Height, dryable);
  map.Random.Seed = StampBeltsV4(belts, map.Random.Seed);
  n.Dry = CountBelts(belts, dryable);
  return n;
}

int CountSeaOnV4(TGenMap& map, int32_t seed) {
  TRecords& rec = records;
  map.Random.Seed = Record(rec, static_cast<uint32_t>(seed));
  return Sweep<false>(rec, map.Height);
}

void SetAriditiesOnV4(TGenMap& map, TGenMap::TDryCells* dry, TFirstPass* pass) {
  TAridityRecords& rec = aridity;
  map.Random.Seed = StampBeltsV4(rec, map.Random.Seed);
  SweepBelts(rec, map, dry, pass);
}

int SetHeightsOnAvx2(TGenMap& map, int32_t seed) {
  TRecords& rec = records;
  map.Random.Seed = RecordAvx2(rec, static_cast<uint32_t>(seed));
  return SweepAvx2<true>(rec, map.Height);
}

int CountSeaOnAvx2(TGenMap& map, int32_t seed) {
  TRecords& rec = records;
  map.Random.Seed = RecordAvx2(rec, static_cast<uint32_t>(seed));
  return SweepAvx2<false>(rec, map.Height);
}

TGenMap::TFieldCounts CountFieldsOnAvx2(TGenMap& map, int32_t seed) {
  thread_local uint64_t dryable[MapWidth];
  map.Random.Seed = RecordAvx2(records, static_cast<uint32_t>(seed));
  TGenMap::TFieldCounts n;
  n.Sea = SweepAvx2<false>(records, map.Height, dryable);
  map.Random.Seed = StampBeltsAvx2(aridity, map.Random.Seed);
  n.Dry = SweepBeltsAvx2<false>(aridity, map, dryable);
  return n;
}

void SetAriditiesOnAvx2(TGenMap& map, TGenMap::TDryCells* dry,
                        TFirstPass* pass) {
  map.Random.Seed = StampBeltsAvx2(aridity, map.Random.Seed);
  if (pass) {  // the dry cells come with it
    const TGenMap::TDryCells made =
        SweepBeltsAvx2<true>(aridity, map, nullptr, pass);
    if (dry) *dry = made;
    return;
  }
  if (!dry) {
    SweepBeltsAvx2<true>(aridity, map, nullptr);
    return;
  }
  // The heights' dryable rows, from the field just set.
  uint64_t dryable[MapWidth];
  for (int x = 0; x < MapWidth; ++x) {
    uint64_t rows = 0;
    for (int y = 0; y < MapHeight; ++y)
      rows |= uint64_t{map.Height[x][y] >= kLowLandFrom &&
                       map.Height[x][y] < kHighLandFrom}
              << y;
    dryable[x] = rows;
  }
  *dry = SweepBeltsAvx2<true>(aridity, map, dryable);
}

#endif
