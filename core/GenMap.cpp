#include "core/GenMap.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#include "core/PyramidSum.h"
#include "core/TerrainRules.h"

// The stamping and classification loops also in an AVX2 version, chosen at
// run time where the processor has it; the results are the same bits.
#if defined(__clang__) && defined(__x86_64__) && defined(__ELF__)
// Clang takes no `flatten` beside it: its clones call the plain helpers.
#define VORLUNE_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#elif defined(__GNUC__) && defined(__x86_64__) && defined(__ELF__)
#define VORLUNE_VECTOR_CLONES \
  __attribute__((target_clones("arch=x86-64-v4", "avx2", "default"), flatten))
#else
#define VORLUNE_VECTOR_CLONES
#endif

namespace {

using Field = int32_t[MapWidth][MapHeight];

// Wrapping addition: fields that are generated again and again without
// Clear must never run into signed overflow.
inline void AddWrapping(int32_t& cell, uint32_t delta) {
  cell = static_cast<int32_t>(static_cast<uint32_t>(cell) + delta);
}

// Pyramids of the radii Generate uses, one column profile per distance
// from the centre column: Pyramid[r][dx][i] = r - max(dx, |i - (r - 1)|).
constexpr int kTabledRadius = 10;
struct PyramidTable {
  int32_t v[kTabledRadius + 1][kTabledRadius][2 * kTabledRadius - 1] = {};
  constexpr PyramidTable() {
    for (int r = 1; r <= kTabledRadius; ++r)
      for (int dx = 0; dx < r; ++dx)
        for (int i = 0; i < 2 * r - 1; ++i) {
          const int dy = i < r - 1 ? r - 1 - i : i - (r - 1);
          v[r][dx][i] = r - (dx > dy ? dx : dy);
        }
  }
};
constexpr PyramidTable Pyramid;

// Adds the pyramid of radius r (n = 2r - 1 columns and rows) whose square
// starts at (left, top). Where n and step are constants the compiler turns
// each column into a few vector adds.
template <class N, class Step>
void AddPyramid(Field& field, int left, int top, int r, N n, Step step) {
  for (int c = 0; c < n; ++c) {
    const int32_t* profile = Pyramid.v[r][c < r ? r - 1 - c : c - (r - 1)];
    int32_t* column = &field[left + c][top];
    for (int i = 0; i < n; ++i)
      AddWrapping(column[i], static_cast<uint32_t>(profile[i]) * step);
  }
}

template <class Step>
void AddPyramid(Field& field, int left, int top, int r, Step step) {
  // The radii and steps of Generate as constants; anything else as it is.
  switch (r) {
    case 3:
      return AddPyramid(field, left, top, 3, std::integral_constant<int, 5>{},
                        step);
    case 4:
      return AddPyramid(field, left, top, 4, std::integral_constant<int, 7>{},
                        step);
    case 5:
      return AddPyramid(field, left, top, 5, std::integral_constant<int, 9>{},
                        step);
    case 10:
      return AddPyramid(field, left, top, 10, std::integral_constant<int, 19>{},
                        step);
    default:
      return AddPyramid(field, left, top, r, 2 * r - 1, step);
  }
}

// The whole square lies inside the grid and the radius is tabled: the case
// of every height stamp and most aridity stamps.
bool StampInside(Field& field, int32_t x, int32_t y, int32_t r,
                 int32_t amount) {
  if (r < 1 || r > kTabledRadius || x < r - 1 || x > MapWidth - r ||
      y < r - 1 || y > MapHeight - r)
    return false;
  const int left = x - r + 1, top = y - r + 1;
  switch (amount) {
    case 1:
      AddPyramid(field, left, top, r, std::integral_constant<uint32_t, 1u>{});
      break;
    case -1:
      AddPyramid(field, left, top, r, std::integral_constant<uint32_t, ~0u>{});
      break;
    case 4:
      AddPyramid(field, left, top, r, std::integral_constant<uint32_t, 4u>{});
      break;
    case -4:
      AddPyramid(field, left, top, r, std::integral_constant<uint32_t, ~3u>{});
      break;
    default:
      AddPyramid(field, left, top, r, static_cast<uint32_t>(amount));
  }
  return true;
}

void Stamp(Field& field, int32_t x, int32_t y, int32_t r, int32_t amount) {
  if (StampInside(field, x, y, r, amount)) return;
  if (r < 1) return;
  // 64-bit bounds: x + r and friends overflow 32 bits for extreme arguments.
  const int64_t cx = x, cy = y, rr = r;
  if (cx < 1 - rr || cx >= rr + (MapWidth - 1) || cy < 1 - rr ||
      cy >= rr + (MapHeight - 1))
    return;
  const int64_t x0 = std::max<int64_t>(cx - rr + 1, 0);
  const int64_t x1 = std::min<int64_t>(cx + rr - 1, MapWidth - 1);
  const int64_t y0 = std::max<int64_t>(cy - rr + 1, 0);
  const int64_t y1 = std::min<int64_t>(cy + rr - 1, MapHeight - 1);
  const uint32_t step = static_cast<uint32_t>(amount);
  for (int64_t xx = x0; xx <= x1; ++xx) {
    const int64_t dx = std::abs(xx - cx);
    for (int64_t yy = y0; yy <= y1; ++yy) {
      const int64_t d = std::max(dx, std::abs(yy - cy));
      AddWrapping(field[xx][yy], static_cast<uint32_t>(rr - d) * step);
    }
  }
}

}  // namespace

TGenMap::TGenMap() { Clear(); }

void TGenMap::Clear() {
  std::fill(&Height[0][0], &Height[0][0] + MapWidth * MapHeight, 0);
  std::fill(&Aridity[0][0], &Aridity[0][0] + MapWidth * MapHeight, 0);
}

void TGenMap::StampHeight(int32_t x, int32_t y, int32_t r, int32_t amount) {
  Stamp(Height, x, y, r, amount);
}

void TGenMap::StampAridity(int32_t x, int32_t y, int32_t r, int32_t amount) {
  Stamp(Aridity, x, y, r, amount);
}

namespace {

// The state k draws after state s is A_k * s + C_k (mod 2^32), so every
// draw of a phase follows from the phase's first state at once, without
// waiting on the draw before it: many draws at a time.
constexpr int kPhaseDraws = 800;  // each stamping phase
struct TJumps {
  uint32_t Mul[kPhaseDraws] = {}, Add[kPhaseDraws] = {};  // k + 1 draws on
  constexpr TJumps() {
    uint32_t mul = 1, add = 0;
    for (int k = 0; k < kPhaseDraws; ++k) {
      mul *= TMyRandom::Multiplier;
      add = add * TMyRandom::Multiplier + TMyRandom::Increment;
      Mul[k] = mul;
      Add[k] = add;
    }
  }
};
constexpr TJumps kJumps;

// The spans of the draws of a phase, in order.
struct TSpans {
  uint32_t v[kPhaseDraws] = {};
};

// draws[k] = trunc(draw k * spans[k]) (NextBelow) for the draws that
// follow `state`; returns the state after the last of them.
inline uint32_t DrawAll(uint32_t state, const TSpans& spans,
                        uint32_t (&draws)[kPhaseDraws]) {
  for (int k = 0; k < kPhaseDraws; ++k) {
    const uint32_t next = kJumps.Mul[k] * state + kJumps.Add[k];
    draws[k] = static_cast<uint32_t>(uint64_t{next} * spans.v[k] >> 32);
  }
  return kJumps.Mul[kPhaseDraws - 1] * state + kJumps.Add[kPhaseDraws - 1];
}

// The height stamps: 100 of radius 10 (y, x), then 200 of radius 3 ... 5
// (r, y, x); every batch starts with a negative stamp and then alternates.
constexpr int kPeaks = 100, kHills = 200;
constexpr TSpans kHeightSpans = [] {
  TSpans s;
  for (int i = 0; i < kPeaks; ++i) {
    s.v[2 * i] = 38;
    s.v[2 * i + 1] = 68;
  }
  for (int i = 0; i < kHills; ++i) {
    s.v[2 * kPeaks + 3 * i] = 3;
    s.v[2 * kPeaks + 3 * i + 1] = 54;
    s.v[2 * kPeaks + 3 * i + 2] = 88;
  }
  return s;
}();
static_assert(2 * kPeaks + 3 * kHills == kPhaseDraws);
// Every height stamp lies inside the grid and the sum within its budget,
// whatever the draws: the corners of the ranges of x and y fit.
static_assert(TPyramidSum::Fits(14, 13, 10) && TPyramidSum::Fits(81, 50, 10));
static_assert(TPyramidSum::FitsMasked(4, 5, 3) &&
              TPyramidSum::FitsMasked(91, 58, 3) &&
              TPyramidSum::FitsMasked(4, 5, 5) &&
              TPyramidSum::FitsMasked(91, 58, 5) &&
              TPyramidSum::FitsMasked(4, 5, 4) &&
              TPyramidSum::FitsMasked(91, 58, 4));
static_assert(kPeaks * 10 * 1 + kHills * 5 * 4 <= TPyramidSum::kBudget);

// Four belts of 100 aridity stamps of radius 3 (y, x): two polar belts,
// then two around the desert latitudes. Those near the left and right
// edges are cut off by them.
constexpr struct {
  uint32_t span;
  int base;
} kBelts[] = {{2, 3}, {2, 59}, {4, 24}, {4, 45}};
constexpr int kBeltStamps = 100;
constexpr TSpans kAriditySpans = [] {
  TSpans s;
  for (int b = 0; b < 4; ++b)
    for (int i = 0; i < kBeltStamps; ++i) {
      s.v[2 * (kBeltStamps * b + i)] = kBelts[b].span;
      s.v[2 * (kBeltStamps * b + i) + 1] = MapWidth;
    }
  return s;
}();
static_assert(2 * 4 * kBeltStamps == kPhaseDraws);
static_assert(TPyramidSum::Fits(0, 3, 3) && TPyramidSum::Fits(95, 60, 3) &&
              TPyramidSum::Fits(0, 48, 3) && TPyramidSum::Fits(95, 24, 3));
static_assert(4 * kBeltStamps * 3 * 1 <= TPyramidSum::kBudget);

constexpr uint16_t StepOf(int i, uint16_t amount) {
  return i % 2 ? amount : static_cast<uint16_t>(-amount);
}

}  // namespace

static VORLUNE_VECTOR_CLONES int StampHeightsOf(TGenMap& map, int32_t seed,
                                                TPyramidSum::TWrite how) {
  uint32_t d[kPhaseDraws];
  map.Random.Seed = DrawAll(static_cast<uint32_t>(seed), kHeightSpans, d);
  TPyramidSum sum;
  for (int i = 0; i < kPeaks; ++i)
    sum.AddFitting<10>(14 + static_cast<int>(d[2 * i + 1]),
                       13 + static_cast<int>(d[2 * i]), StepOf(i, 1));
  for (int i = 0; i < kHills; ++i) {
    const uint32_t* hill = d + 2 * kPeaks + 3 * i;
    sum.AddFitting(4 + static_cast<int>(hill[2]), 5 + static_cast<int>(hill[1]),
                   3 + static_cast<int>(hill[0]), StepOf(i, 4));
  }
  return sum.WriteTo(map.Height, how, kLowLandFrom);
}

static VORLUNE_VECTOR_CLONES void StampAriditiesOf(TGenMap& map,
                                                   TPyramidSum::TWrite how) {
  uint32_t d[kPhaseDraws];
  map.Random.Seed = DrawAll(map.Random.Seed, kAriditySpans, d);
  TPyramidSum sum;
  for (int b = 0; b < 4; ++b)
    for (int i = 0; i < kBeltStamps; ++i) {
      const uint32_t* stamp = d + 2 * (kBeltStamps * b + i);
      sum.AddFitting<3>(static_cast<int>(stamp[1]),
                        kBelts[b].base + static_cast<int>(stamp[0]),
                        StepOf(i, 1));
    }
  sum.WriteTo(map.Aridity, how);
}

// Land that takes draws, by height: low (4 ... 11) and middle (12 ... 19)
// land without the aridity of ice or desert, and high land (20 ... 31).
// Marked in Terrain by the first pass, replaced by a class in the second.
enum : uint8_t { kDrawLow = TerrainClassCount, kDrawMiddle, kDrawHigh };

// draw < p exactly when the state behind the draw is below this bound.
constexpr uint32_t StateBelow(double p) {
  const double scaled = p * 4294967296.0;
  const auto floor = static_cast<uint64_t>(scaled);
  return static_cast<uint32_t>(floor + (static_cast<double>(floor) < scaled));
}

// For each kind of draw cell (low, middle, high): the bound of its first
// draw; and the bound of the second draw of middle and high land.
constexpr uint32_t kFirstBound[3] = {StateBelow(kLowPlainChance),
                                     StateBelow(kMiddleForestChance),
                                     StateBelow(kHighMountainChance)};
constexpr uint32_t kSecondBound = StateBelow(kSecondPlainChance);

// The class of a draw cell by its kind and whether its first and second
// draws pass; low land takes no second draw, so its second bit is ignored.
constexpr uint8_t kClassOfDraws[3][2][2] = {
    {{tcForest, tcForest}, {tcPlain, tcPlain}},
    {{tcMountain, tcPlain}, {tcForest, tcForest}},
    {{tcForest, tcPlain}, {tcMountain, tcMountain}}};

// A draw cell keeps the state after its first draw when the first draw is
// at most this (low land always does), and the state after the second
// otherwise.
constexpr uint32_t kOneDrawAtMost[3] = {UINT32_MAX, kFirstBound[1] - 1,
                                        kFirstBound[2] - 1};

namespace {

// Gives the draw cell whose code `cell` holds its class from the draws that
// follow `state`, and returns the state after them. No branch: which way a
// cell goes cannot be predicted, and the chain through `state` is all that
// must wait.
inline uint32_t DrawCell(uint32_t state, uint8_t& cell) {
  constexpr uint32_t a = TMyRandom::Multiplier, c = TMyRandom::Increment;
  const int kind = cell - kDrawLow;
  const uint32_t first = state * a + c;
  const uint32_t second = state * (a * a) + (a * c + c);
  cell = kClassOfDraws[kind][first < kFirstBound[kind]][second < kSecondBound];
  return first <= kOneDrawAtMost[kind] ? first : second;
}

// All ones when the condition holds, else zero: selections without a
// branch, which lets the compiler classify many cells at a time.
inline int32_t Select(bool condition, int32_t yes, int32_t no) {
  const int32_t mask = -static_cast<int32_t>(condition);
  return (yes & mask) | (no & ~mask);
}

// Bit y set where cell y of the column takes draws (codes 6 ... 8), eight
// cells at a time: adding 2 to a code sets its bit 3 exactly then.
uint64_t DrawMask(const uint8_t (&column)[MapHeight]) {
  uint64_t mask = 0;
  for (int i = 0; i < MapHeight / 8; ++i) {
    uint64_t bytes;  // cell 8i + k in byte k, counted from the low end
    std::memcpy(&bytes, column + 8 * i, 8);
    if constexpr (std::endian::native == std::endian::big) {
      bytes = 0;
      for (int k = 7; k >= 0; --k) bytes = bytes << 8 | column[8 * i + k];
    }
    const uint64_t flags =
        (bytes + 0x0202020202020202u) >> 3 & 0x0101010101010101u;
    mask |= (flags * 0x0102040810204080u) >> 56 << (8 * i);
  }
  return mask;
}

// Transposes a 64 x 64 bit matrix (a[i] bit j is row i, column j) in place,
// swapping ever smaller blocks across the diagonal.
void TransposeBits(uint64_t (&a)[64]) {
  uint64_t m = 0x00000000FFFFFFFFu;
  for (int j = 32; j != 0; j >>= 1, m ^= m << j) {
    for (int k = 0; k < 64; k = ((k | j) + 1) & ~j) {
      const uint64_t t = ((a[k] >> j) ^ a[k | j]) & m;
      a[k] ^= t << j;
      a[k | j] ^= t;
    }
  }
}

}  // namespace

// Equals ClassifyPlain (the rules cell by cell) bit for bit, draws
// included; GenMap.ClassifyEqualsTheRulesCellByCell holds it to that.
static VORLUNE_VECTOR_CLONES void ClassifyOf(TGenMap& map) {
  // First every class that needs no draw, column by column, many cells at
  // a time.
  for (int x = 0; x < MapWidth; ++x) {
    for (int y = 0; y < MapHeight; ++y) {
      const int32_t h = map.Height[x][y];
      const int32_t a = map.Aridity[x][y];
      int32_t c = kDrawLow + (h >= kMiddleLandFrom) + (h >= kHighLandFrom);
      c = Select(h < kHighLandFrom && a > kAridAbove,
                 IsPolarRow(y) ? tcIce : tcDesert, c);
      c = Select(h < kLowLandFrom, tcSea, c);
      c = Select(h >= kMountainFrom, tcMountain, c);
      map.Terrain[x][y] = static_cast<uint8_t>(c);
    }
  }
  // The cells that take draws as one bit mask per row: by columns first,
  // then turned. Columns 96 ... 127 stay empty.
  uint64_t pending[2][64] = {};
  for (int x = 0; x < MapWidth; ++x)
    pending[x / 64][x % 64] = DrawMask(map.Terrain[x]);
  TransposeBits(pending[0]);
  TransposeBits(pending[1]);

  // Then the draws, row by row: the number of draws a cell takes shifts the
  // sequence for every cell after it, so this order is part of what a seed
  // means.
  uint32_t state = map.Random.Seed;
  for (int y = 0; y < MapHeight; ++y)
    for (int word = 0; word < 2; ++word)
      for (uint64_t m = pending[word][y]; m != 0; m &= m - 1)
        state =
            DrawCell(state, map.Terrain[word * 64 + std::countr_zero(m)][y]);
  map.Random.Seed = state;
}

void ClassifyPlain(TGenMap& map) {
  for (int y = 0; y < MapHeight; ++y) {
    for (int x = 0; x < MapWidth; ++x) {
      const int32_t h = map.Height[x][y];
      const bool arid = map.Aridity[x][y] > kAridAbove;
      const TerrainClass dry = IsPolarRow(y) ? tcIce : tcDesert;
      TerrainClass c;
      if (h < kLowLandFrom) {
        c = tcSea;
      } else if (h < kMiddleLandFrom) {
        if (arid)
          c = dry;
        else
          c = map.Random.Next() < kLowPlainChance ? tcPlain : tcForest;
      } else if (h < kHighLandFrom) {
        if (arid)
          c = dry;
        else if (map.Random.Next() < kMiddleForestChance)
          c = tcForest;
        else
          c = map.Random.Next() < kSecondPlainChance ? tcPlain : tcMountain;
      } else if (h < kMountainFrom) {
        if (map.Random.Next() < kHighMountainChance)
          c = tcMountain;
        else
          c = map.Random.Next() < kSecondPlainChance ? tcPlain : tcForest;
      } else {
        c = tcMountain;
      }
      map.Terrain[x][y] = c;
    }
  }
}

namespace {

// A square pyramid as the rule states it: each row of the square, then
// each column, skipping those off the grid; (r - d) * amount where d is the
// cell's ring.
void StampPlain(Field& field, int x, int y, int r, int amount) {
  for (int yy = y - r + 1; yy <= y + r - 1; ++yy) {
    if (yy < 0 || yy >= MapHeight) continue;
    for (int xx = x - r + 1; xx <= x + r - 1; ++xx) {
      if (xx < 0 || xx >= MapWidth) continue;
      const int d = std::max(std::abs(xx - x), std::abs(yy - y));
      AddWrapping(field[xx][yy], static_cast<uint32_t>((r - d) * amount));
    }
  }
}

}  // namespace

void GeneratePlain(TGenMap& map, int32_t seed) {
  map.Clear();
  TMyRandom& random = map.Random;
  random.SetSeed(static_cast<uint32_t>(seed));
  const auto draw = [&](int span, int base) {
    return static_cast<int>(random.Next() * span + base);
  };
  for (int i = 0; i < 100; ++i) {
    const int y = draw(38, 13);
    const int x = draw(68, 14);
    StampPlain(map.Height, x, y, 10, i % 2 ? 1 : -1);
  }
  for (int i = 0; i < 200; ++i) {
    const int r = draw(3, 3);
    const int y = draw(54, 5);
    const int x = draw(88, 4);
    StampPlain(map.Height, x, y, r, i % 2 ? 4 : -4);
  }
  for (const auto& [span, base] :
       {std::pair{2, 3}, {2, 59}, {4, 24}, {4, 45}}) {
    for (int i = 0; i < 100; ++i) {
      const int y = draw(span, base);
      const int x = draw(96, 0);
      StampPlain(map.Aridity, x, y, 3, i % 2 ? 1 : -1);
    }
  }
  ClassifyPlain(map);
}

// The phases are free functions because Clang makes a function
// multi-versioned only where it is defined before its first use, and emits
// no plain symbol for the other files that call it.
void TGenMap::StampHeights(int32_t seed) {
  StampHeightsOf(*this, seed, TPyramidSum::AddToIt);
}
void TGenMap::StampAridities() {
  StampAriditiesOf(*this, TPyramidSum::AddToIt);
}
void TGenMap::Classify() { ClassifyOf(*this); }

int TGenMap::SetHeights(int32_t seed) {
  return StampHeightsOf(*this, seed, TPyramidSum::Overwrite);
}
void TGenMap::SetAridities() {
  StampAriditiesOf(*this, TPyramidSum::Overwrite);
}

void TGenMap::Generate(int32_t seed) {
  StampHeights(seed);
  StampAridities();
  Classify();
}

void TGenMap::GenerateAnew(int32_t seed) {
  SetHeights(seed);
  SetAridities();
  Classify();
}
