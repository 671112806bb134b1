// The classification of the generator, fast: first every class that needs
// no draw, many cells at a time, then the draws in their order over a bit
// mask of the cells that take them; for many maps at once, the draws of
// each map in a lane of a vector.

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/Clones.h"
#include "core/FastPath.h"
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

// The eight cells 8i ... 8i + 7 of a column, cell 8i + k in byte k counted
// from the low end.
inline uint64_t EightCells(const uint8_t (&column)[MapHeight], int i) {
  uint64_t bytes;
  std::memcpy(&bytes, column + 8 * i, 8);
  if constexpr (std::endian::native == std::endian::big) {
    bytes = 0;
    for (int k = 7; k >= 0; --k) bytes = bytes << 8 | column[8 * i + k];
  }
  return bytes;
}

// Bit y set where cell y of the column takes draws (codes 6 ... 8), eight
// cells at a time: adding 2 to a code sets its bit 3 exactly then.
uint64_t DrawMask(const uint8_t (&column)[MapHeight]) {
  uint64_t mask = 0;
  for (int i = 0; i < MapHeight / 8; ++i) {
    const uint64_t flags = (EightCells(column, i) + 0x0202020202020202u) >> 3 &
                           0x0101010101010101u;
    mask |= (flags * 0x0102040810204080u) >> 56 << (8 * i);
  }
  return mask;
}

// Swaps the blocks of J x J bits across the diagonal of each 2J x 2J block
// of 64 x 64 bit matrices, N side by side: row k of matrix l is a[k * N + l].
// Runs of rows (and matrices side by side) at a time, which the compiler
// turns into vectors.
template <int J, int N>
inline void SwapBlocks(uint64_t* a, uint64_t m) {
  for (int base = 0; base < 64; base += 2 * J)
    for (int k = base; k < base + J; ++k)
      for (int l = 0; l < N; ++l) {
        const uint64_t t = ((a[k * N + l] >> J) ^ a[(k + J) * N + l]) & m;
        a[k * N + l] ^= t << J;
        a[(k + J) * N + l] ^= t;
      }
}

// Transposes N 64 x 64 bit matrices side by side (row i of matrix l is
// a[i * N + l], its bit j column j) in place, swapping ever smaller blocks
// across the diagonal.
template <int N = 1>
void TransposeBits(uint64_t* a) {
  SwapBlocks<32, N>(a, 0x00000000FFFFFFFFu);
  SwapBlocks<16, N>(a, 0x0000FFFF0000FFFFu);
  SwapBlocks<8, N>(a, 0x00FF00FF00FF00FFu);
  SwapBlocks<4, N>(a, 0x0F0F0F0F0F0F0F0Fu);
  SwapBlocks<2, N>(a, 0x3333333333333333u);
  SwapBlocks<1, N>(a, 0x5555555555555555u);
}

// The first pass: every class that needs no draw, column by column, many
// cells at a time, and the draw codes (kDrawLow ...) elsewhere.
void MarkCodes(TGenMap& map) {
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
}

// MarkCodes, and the cells that take draws as one bit mask per row (by
// columns first, then turned; columns 96 ... 127 stay empty).
void MarkDraws(TGenMap& map, uint64_t (&pending)[2][64]) {
  MarkCodes(map);
  std::memset(pending, 0, sizeof pending);
  for (int x = 0; x < MapWidth; ++x)
    pending[x / 64][x % 64] = DrawMask(map.Terrain[x]);
  TransposeBits(pending[0]);
  TransposeBits(pending[1]);
}

// Calls cell(x, y) for each draw cell of `pending` in the order of the
// draws: row by row, as the number of draws a cell takes shifts the
// sequence for every cell after it, so this order is part of what a seed
// means.
template <class TCell>
inline void EachDrawCell(const uint64_t (&pending)[2][64], TCell cell) {
  for (int y = 0; y < MapHeight; ++y)
    for (int word = 0; word < 2; ++word)
      for (uint64_t m = pending[word][y]; m != 0; m &= m - 1)
        cell(word * 64 + std::countr_zero(m), y);
}

// Equals ClassifyPlain (the rules cell by cell) bit for bit, draws
// included; GenMap.ClassifyEqualsTheRulesCellByCell holds it to that. With
// a first pass made already (`pass` Ready), its codes are in Terrain and
// only its masks are turned.
void ClassifyOf(TGenMap& map, const TFirstPass* pass) {
  uint64_t pending[2][64];
  if (pass && pass->Ready) {
    std::memset(pending, 0, sizeof pending);
    for (int x = 0; x < MapWidth; ++x) pending[x / 64][x % 64] = pass->Draws[x];
    TransposeBits(pending[0]);
    TransposeBits(pending[1]);
  } else {
    MarkDraws(map, pending);
  }
  uint32_t state = map.Random.Seed;
  EachDrawCell(pending, [&](int x, int y) {
    state = DrawCell(state, map.Terrain[x][y]);
  });
  map.Random.Seed = state;
}

// Two maps classified at once, where the lanes below cannot run: two
// chains side by side keep the processor busy while either waits. Row word
// by row word, both maps draw together while both have cells left in it;
// each map draws its own cells in its own order, exactly as ClassifyOf.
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

constexpr int kLanes = TBatchClassifier::kLanes;
constexpr int kStreamWords = MapWidth * MapHeight / 64 + 2;  // and a spare

}  // namespace

// The maps waiting for TBatchClassifier::Run and, where the lanes run, the
// work between Add and Run.
struct TBatchClassifier::TLanes {
  TGenMap* Maps[kLanes];
  uint32_t Length[kLanes];  // draw cells
  // Bit masks of the maps, a lane's side by side with the others' so that
  // they are all turned at once: by columns (Masks[m][x / 64][x % 64][lane])
  // until turned into rows (Masks[m][word][y][lane]). The draw cells, the
  // middle or high land among them and the high land; the last two then
  // hold whether a draw cell's first draw passed and whether its second
  // would.
  uint64_t Masks[3][2][64][kLanes];
  // A bit a draw cell, in the order of the draws: whether it is middle or
  // high land, whether high; then whether its first draw passed, whether
  // its second would.
  uint64_t Streams[4][kLanes][kStreamWords];
  // The first passes given to Add, as they came, until Run turns them
  // into the masks all lanes at once.
  TFirstPass Passes[kLanes];
};

#ifdef VORLUNE_HAS_CLONES
namespace {

// The classification of many maps at once, one map to a lane of a vector:
// a map's draws are one chain that must wait on itself, and the lanes step
// 32 chains together, each drawing its own map's cells in its own order.
// Nothing is done a cell at a time but the draws:
// - MarkLane, as each map comes: its codes, as MarkDraws makes them, and
//   the masks of its draw cells and of their kinds, by columns (or, where
//   the aridity sweep made them already, its first pass kept for the run,
//   which writes them for every lane at once: TakeFirstPasses);
// - RunLanes: the masks of every lane turned into rows at once; each map's
//   kinds packed, in the order of the draws, into bit streams (StreamKinds);
//   the draws of all lanes stepped together, their outcomes written as two
//   more streams (DrawLanes); the outcomes spread back onto the rows of the
//   draw cells, turned into columns, and each draw cell given its class
//   (SpreadOutcomes, WriteBack).
// These run only in the x86 clones from AVX2 on, whose processors all have
// BMI2's pext and pdep (as inline assembly: the same source is also
// compiled, never run, for the baseline and SSE4; Highway has no scalar bit
// deposit or extract, and their portable forms are loops over the bits).
// The write-back is the fast path's (FastMaps.cpp).
using TLanes = TBatchClassifier::TLanes;

// The bits of `bits` where `mask` is set, packed to the low end.
inline uint64_t Pack(uint64_t bits, uint64_t mask) {
  uint64_t packed;
  asm("pextq %2, %1, %0" : "=r"(packed) : "r"(bits), "rm"(mask));
  return packed;
}

// The low bits of `bits` spread onto the set bits of `mask`.
inline uint64_t Spread(uint64_t bits, uint64_t mask) {
  uint64_t spread;
  asm("pdepq %2, %1, %0" : "=r"(spread) : "r"(bits), "rm"(mask));
  return spread;
}

// Bit y set where the code of cell y of the column is at least 8 - add
// (add 0 ... 2; codes are at most kDrawHigh = 8): adding to a code sets its
// bit 3 exactly then.
inline uint64_t CodesAtLeast(const uint8_t (&column)[MapHeight], uint64_t add) {
  static_assert(kDrawHigh == 8);
  uint64_t mask = 0;
  for (int i = 0; i < MapHeight / 8; ++i)
    mask |= Pack(EightCells(column, i) + add * 0x0101010101010101u,
                 0x0808080808080808u)
            << (8 * i);
  return mask;
}

// Appends the bits of `bits` (none above those to append) at bit `at` of a
// stream whose bits from `at` on are zero; the next word is written whole.
inline void Append(uint64_t* stream, uint32_t at, uint64_t bits) {
  stream[at / 64] |= bits << (at % 64);
  stream[at / 64 + 1] = bits >> 1 >> (63 - at % 64);
}

// The 64 bits of a stream from bit `at` on.
inline uint64_t BitsAt(const uint64_t* stream, uint32_t at) {
  return stream[at / 64] >> (at % 64) | stream[at / 64 + 1] << 1
                                                            << (63 - at % 64);
}

// The masks of TLanes, and its streams.
enum {
  kDraws,
  kAtLeastMiddle,
  kHigh,
  kFirst = kAtLeastMiddle,
  kSecond = kHigh
};
enum { kMiddleKinds, kHighKinds, kFirstOutcomes, kSecondOutcomes };

// The first pass of `map` into `lane`: its codes in Terrain and its masks
// by columns.
void MarkLane(TGenMap& map, TLanes& lanes, int lane) {
  MarkCodes(map);
  for (int m = kDraws; m <= kHigh; ++m) {
    uint64_t(&masks)[2][64][kLanes] = lanes.Masks[m];
    for (int x = 0; x < MapWidth; ++x)
      masks[x / 64][x % 64][lane] = CodesAtLeast(map.Terrain[x], 2 - m);
  }
}

// The first passes made already, of the lanes in `given`, into their
// masks: a column of every lane at a time, so that the masks are written in
// order.
void TakeFirstPasses(TLanes& lanes, uint64_t given, int count) {
  constexpr uint64_t(TFirstPass::*kMask[3])[MapWidth] = {
      &TFirstPass::Draws, &TFirstPass::AtLeastMiddle, &TFirstPass::High};
  for (int m = kDraws; m <= kHigh; ++m)
    for (int x = 0; x < MapWidth; ++x) {
      uint64_t(&column)[kLanes] = lanes.Masks[m][x / 64][x % 64];
      for (int lane = 0; lane < count; ++lane)
        if (given >> lane & 1) column[lane] = (lanes.Passes[lane].*kMask[m])[x];
    }
}

// Turns masks of every lane between columns and rows.
void TurnMasks(TLanes& lanes, int m) {
  TransposeBits<kLanes>(&lanes.Masks[m][0][0][0]);
  TransposeBits<kLanes>(&lanes.Masks[m][1][0][0]);
}

// The kinds of the lane's draw cells, in the order of the draws, from its
// masks by rows.
void StreamKinds(TLanes& lanes, int lane) {
  uint64_t* middle = lanes.Streams[kMiddleKinds][lane];
  uint64_t* high = lanes.Streams[kHighKinds][lane];
  // Past its end a stream keeps what an earlier batch left: DrawLanes
  // reads it for the steps after the lane's last, whose outcomes are
  // never used.
  middle[0] = high[0] = 0;
  uint32_t at = 0;
  for (int y = 0; y < MapHeight; ++y)
    for (int word = 0; word < 2; ++word) {
      const uint64_t d = lanes.Masks[kDraws][word][y][lane];
      Append(middle, at, Pack(lanes.Masks[kAtLeastMiddle][word][y][lane], d));
      Append(high, at, Pack(lanes.Masks[kHigh][word][y][lane], d));
      at += static_cast<uint32_t>(std::popcount(d));
    }
  lanes.Length[lane] = at;
}

// Every lane's draws, 32 steps of every lane at a time, without a branch
// (written lane by lane, which the compiler turns into vectors of lanes):
// a draw below p is a state below StateBelow(p), and the state after a cell
// is a selection between its first and its second draw. A lane whose
// stream has ended keeps its state.
void DrawLanes(TLanes& lanes, int count) {
  constexpr uint32_t a = TMyRandom::Multiplier, c = TMyRandom::Increment;
  uint32_t state[kLanes] = {}, length[kLanes] = {};
  for (int i = 0; i < count; ++i) {
    state[i] = lanes.Maps[i]->Random.Seed;
    length[i] = lanes.Length[i];
  }
  const uint32_t longest = *std::max_element(length, length + kLanes);
  for (uint32_t from = 0; from < longest; from += 32) {
    const int half =
        static_cast<int>(from / 32 % 2 * 32);  // of the stream's 64-bit word
    uint32_t middle[kLanes] = {}, high[kLanes] = {};
    uint32_t first[kLanes] = {}, second[kLanes] = {};
    for (int i = 0; i < count; ++i) {
      middle[i] = static_cast<uint32_t>(
          lanes.Streams[kMiddleKinds][i][from / 64] >> half);
      high[i] = static_cast<uint32_t>(lanes.Streams[kHighKinds][i][from / 64] >>
                                      half);
    }
    for (uint32_t j = 0; j < 32; ++j)
      for (int i = 0; i < kLanes; ++i) {
        const uint32_t m = middle[i] >> j & 1, h = high[i] >> j & 1;
        const uint32_t bound = h   ? kFirstBound[2]
                               : m ? kFirstBound[1]
                                   : kFirstBound[0];
        const uint32_t once = state[i] * a + c;
        const uint32_t twice = state[i] * (a * a) + (a * c + c);
        const uint32_t pass = once < bound;
        const uint32_t next = pass | (m ^ 1) ? once : twice;
        state[i] = from + j < length[i] ? next : state[i];
        first[i] |= pass << j;
        second[i] |= static_cast<uint32_t>(twice < kSecondBound) << j;
      }
    // The low half of a word is written first, and the word with it.
    for (int i = 0; i < count; ++i) {
      uint64_t& f = lanes.Streams[kFirstOutcomes][i][from / 64];
      uint64_t& s = lanes.Streams[kSecondOutcomes][i][from / 64];
      f = (half != 0 ? f : 0) | uint64_t{first[i]} << half;
      s = (half != 0 ? s : 0) | uint64_t{second[i]} << half;
    }
  }
  for (int i = 0; i < count; ++i) lanes.Maps[i]->Random.Seed = state[i];
}

// Of[b] holds bit k of b in its byte k (x86 is little-endian), as 0 or 1.
struct TBitBytes {
  uint64_t Of[256] = {};
  constexpr TBitBytes() {
    for (int b = 0; b < 256; ++b)
      for (int k = 0; k < 8; ++k) Of[b] |= uint64_t{b >> k & 1u} << 8 * k;
  }
};
constexpr TBitBytes kBitBytes;

// Spreads the lane's outcomes onto its masks by rows.
void SpreadOutcomes(TLanes& lanes, int lane) {
  uint32_t at = 0;
  for (int y = 0; y < MapHeight; ++y)
    for (int word = 0; word < 2; ++word) {
      const uint64_t d = lanes.Masks[kDraws][word][y][lane];
      lanes.Masks[kFirst][word][y][lane] =
          Spread(BitsAt(lanes.Streams[kFirstOutcomes][lane], at), d);
      lanes.Masks[kSecond][word][y][lane] =
          Spread(BitsAt(lanes.Streams[kSecondOutcomes][lane], at), d);
      at += static_cast<uint32_t>(std::popcount(d));
    }
}

// Gives every draw cell of the lane's map its class from its outcomes, by
// columns.
void WriteBack(TLanes& lanes, int lane) {
  // The class of a draw cell from its code and outcomes as arithmetic on
  // bytes, many cells at a time: kClassOfDraws for codes 6 ... 8.
  static_assert(kClassOfDraws[0][1][0] == 1 && kClassOfDraws[1][1][0] == 2 &&
                kClassOfDraws[2][1][0] == 3 && kClassOfDraws[0][0][1] == 2 &&
                kClassOfDraws[1][0][1] == 1 && kClassOfDraws[1][0][0] == 3 &&
                kClassOfDraws[2][0][1] == 1 && kClassOfDraws[2][0][0] == 2);
  TGenMap& map = *lanes.Maps[lane];
  for (int x = 0; x < MapWidth; ++x) {
    const uint64_t f = lanes.Masks[kFirst][x / 64][x % 64][lane];
    const uint64_t s = lanes.Masks[kSecond][x / 64][x % 64][lane];
    uint8_t passed[MapHeight], secondPassed[MapHeight];
    for (int i = 0; i < MapHeight / 8; ++i) {
      std::memcpy(passed + 8 * i, &kBitBytes.Of[f >> 8 * i & 255], 8);
      std::memcpy(secondPassed + 8 * i, &kBitBytes.Of[s >> 8 * i & 255], 8);
    }
    uint8_t(&column)[MapHeight] = map.Terrain[x];
    for (int y = 0; y < MapHeight; ++y) {
      const uint8_t code = column[y];
      const uint8_t high = code >> 3, draws = (code + 2) >> 3;
      const uint8_t middle = ((code + 1) >> 3) - high;
      const uint8_t both = 1 + middle + 2 * high;
      const uint8_t otherwise = 2 + middle - 2 * (middle & secondPassed[y]) -
                                (high & secondPassed[y]);
      const uint8_t drawn = passed[y] ? both : otherwise;
      column[y] = draws ? drawn : code;
    }
  }
}

// Every lane's map classified; the write-back on the fast path where the
// clone has one.
void RunLanes(TLanes& lanes, int count, uint64_t passed) {
  TakeFirstPasses(lanes, passed, count);
  // The columns right of the map, every lane at once.
  static_assert(MapWidth == 96);
  for (int m = kDraws; m <= kHigh; ++m)
    std::memset(&lanes.Masks[m][1][32][0], 0,
                sizeof lanes.Masks[m][1][32] * 32);
  for (int m = kDraws; m <= kHigh; ++m) TurnMasks(lanes, m);
  for (int i = 0; i < count; ++i) StreamKinds(lanes, i);
  DrawLanes(lanes, count);
  for (int i = 0; i < count; ++i) SpreadOutcomes(lanes, i);
  TurnMasks(lanes, kFirst);
  TurnMasks(lanes, kSecond);
  const TFastPath* fast = FastPath();
  for (int i = 0; i < count; ++i) {
    if (fast)
      fast->WriteBack(*lanes.Maps[i], &lanes.Masks[kFirst][0][0][i],
                      &lanes.Masks[kSecond][0][0][i], kLanes);
    else
      WriteBack(lanes, i);
  }
}

}  // namespace
#endif

TBatchClassifier::TBatchClassifier() : lanes_(new TLanes()) {}
TBatchClassifier::~TBatchClassifier() = default;

// The lanes step all 32 chains whatever the number of maps, so a few maps
// go faster two at a time: the lanes take a batch of at least this many.
// The first pass of the maps before the last of them waits until then.
constexpr int kFewestInLanes = 8;

void TBatchClassifier::Add(TGenMap& map, const TFirstPass* pass) {
  if (count_ == kLanes) Run();
  const int added = count_++;
  lanes_->Maps[added] = &map;
#ifdef VORLUNE_HAS_CLONES
  if (count_ == 1) {
    inLanes_ = ActiveCloneHasBmi2();
    passed_ = 0;
  }
  if (inLanes_ && pass && pass->Ready) {
    lanes_->Passes[added] = *pass;
    passed_ |= 1u << added;
  }
  if (inLanes_ && count_ >= kFewestInLanes)
    for (int lane = count_ == kFewestInLanes ? 0 : count_ - 1; lane < count_;
         ++lane)
      if (!(passed_ >> lane & 1))
        RunCloned<MarkLane>(*lanes_->Maps[lane], *lanes_, lane);
#else
  (void)pass;
#endif
}

void TBatchClassifier::Run() {
  TGenMap* const* maps = lanes_->Maps;
  if (inLanes_ && count_ >= kFewestInLanes) {
#ifdef VORLUNE_HAS_CLONES
    RunCloned<RunLanes>(*lanes_, count_, passed_);
#endif
  } else {
    int i = 0;
    for (; i + 1 < count_; i += 2)
      RunCloned<ClassifyPairOf>(*maps[i], *maps[i + 1]);
    if (i < count_) maps[i]->Classify();
  }
  count_ = 0;
}

void TGenMap::Classify() { RunCloned<ClassifyOf>(*this, nullptr); }
void TGenMap::Classify(const TFirstPass& pass) {
  RunCloned<ClassifyOf>(*this, &pass);
}
