// The classification of the generator, fast: first every class that needs
// no draw, many cells at a time, then the draws in their order over a bit
// mask of the cells that take them.

#include <bit>
#include <cstring>

#include "core/Clones.h"
#include "core/GenMap.h"
#include "core/GenerationRules.h"

namespace {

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

// The first pass: every class that needs no draw, column by column, many
// cells at a time, and the draw codes (kDrawLow ...) elsewhere. Returns the
// cells that take draws as one bit mask per row (by columns first, then
// turned; columns 96 ... 127 stay empty).
void MarkDraws(TGenMap& map, uint64_t (&pending)[2][64]) {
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
  std::memset(pending, 0, sizeof pending);
  for (int x = 0; x < MapWidth; ++x)
    pending[x / 64][x % 64] = DrawMask(map.Terrain[x]);
  TransposeBits(pending[0]);
  TransposeBits(pending[1]);
}

// Equals ClassifyPlain (the rules cell by cell) bit for bit, draws
// included; GenMap.ClassifyEqualsTheRulesCellByCell holds it to that.
void ClassifyOf(TGenMap& map) {
  uint64_t pending[2][64];
  MarkDraws(map, pending);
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

// Two maps classified at once: each map's draws are one chain of multiplies
// that must wait on each other, so two chains side by side keep the
// processor busy while either waits. Row word by row word, both maps draw
// together while both have cells left in it. Each map draws its own cells
// in its own order, exactly as ClassifyOf.
void ClassifyPairOf(TGenMap& a, TGenMap& b) {
  uint64_t pendingA[2][64], pendingB[2][64];
  MarkDraws(a, pendingA);
  MarkDraws(b, pendingB);
  uint32_t stateA = a.Random.Seed, stateB = b.Random.Seed;
  for (int y = 0; y < MapHeight; ++y)
    for (int word = 0; word < 2; ++word) {
      uint8_t(*const cellsA)[MapHeight] = a.Terrain + word * 64;
      uint8_t(*const cellsB)[MapHeight] = b.Terrain + word * 64;
      uint64_t ma = pendingA[word][y], mb = pendingB[word][y];
      for (; ma != 0 && mb != 0; ma &= ma - 1, mb &= mb - 1) {
        stateA = DrawCell(stateA, cellsA[std::countr_zero(ma)][y]);
        stateB = DrawCell(stateB, cellsB[std::countr_zero(mb)][y]);
      }
      for (; ma != 0; ma &= ma - 1)
        stateA = DrawCell(stateA, cellsA[std::countr_zero(ma)][y]);
      for (; mb != 0; mb &= mb - 1)
        stateB = DrawCell(stateB, cellsB[std::countr_zero(mb)][y]);
    }
  a.Random.Seed = stateA;
  b.Random.Seed = stateB;
}

}  // namespace

void TGenMap::Classify() { RunCloned<ClassifyOf>(*this); }

void ClassifyPair(TGenMap& a, TGenMap& b) { RunCloned<ClassifyPairOf>(a, b); }
