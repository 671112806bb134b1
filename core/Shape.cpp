#include "core/Shape.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/FastPath.h"
#include "core/GenerationRules.h"

namespace {

// The land as runs of land cells down a column, joined with the runs
// they touch in the column before: a few hundred runs instead of 6144
// cells. The runs join as 4-neighbours (the islands); the pairs that touch
// only by a corner are kept aside, to join the islands into the pieces of
// land taken with its diagonals (for the lakes) once the islands are
// counted. A run is known by its number, given from the low bits up, and
// a cell's run by the number of runs that start at or below it.
struct TRuns {
  static constexpr int kMost = MapWidth * MapHeight / 2 + MapWidth;
  int16_t Parent[kMost];
  int16_t Size[kMost];
  int Count = 0;
  int Pieces = 0;   // the runs less the joins made
  int Largest = 0;  // the most cells of a piece
  // A run touches runs of the column before by a corner alone at most
  // twice (at its top and bottom): fewer pairs than runs, twice over.
  int16_t Corner[2 * kMost][2];
  int Corners = 0;

  TRuns() {}  // the arrays are not cleared: each entry is written first
  int Root(int i) {
    while (Parent[i] != i) i = Parent[i] = Parent[Parent[i]];
    return i;
  }
  // Where each piece lies, kept at its root with WithPlace: the sums of
  // its cells' x and y, its first and last column and row.
  int32_t SumX[kMost], SumY[kMost];
  uint8_t X0[kMost], X1[kMost], Y0[kMost], Y1[kMost];

  // The root, the lower number, keeps the piece's cells.
  template <bool WithPlace = false>
  void Join(int a, int b) {
    a = Root(a);
    b = Root(b);
    if (a == b) return;
    if (a > b) std::swap(a, b);
    Parent[b] = static_cast<int16_t>(a);
    Size[a] = static_cast<int16_t>(Size[a] + Size[b]);
    Largest = std::max<int>(Largest, Size[a]);
    --Pieces;
    if constexpr (WithPlace) {
      SumX[a] += SumX[b];
      SumY[a] += SumY[b];
      X0[a] = std::min(X0[a], X0[b]);
      X1[a] = std::max(X1[a], X1[b]);
      Y0[a] = std::min(Y0[a], Y0[b]);
      Y1[a] = std::max(Y1[a], Y1[b]);
    }
  }
  // The number, among the runs of a column from `first` on, of the run
  // holding the highest cell of `upTo` (cells 0 ... y).
  static int RunAt(int first, uint64_t starts, uint64_t upTo) {
    return first + std::popcount(starts & upTo) - 1;
  }
  // Adds the runs of `cells` (column x's land within the region's rows)
  // and joins them with the runs of `before` (the column before's,
  // numbered from `from`) that they touch; with WithCorners, keeps the
  // pairs that touch only by a corner; with WithPlace, where they lie.
  template <bool WithCorners, bool WithPlace>
  void AddColumn(uint64_t before, uint64_t cells, int from, int x) {
    const int first = Count;
    for (uint64_t rest = cells; rest != 0;) {
      // The lowest run: adding its lowest bit carries through it.
      const uint64_t run = rest & ~(rest + (rest & (~rest + 1)));
      rest ^= run;
      const int size = std::popcount(run);
      Parent[Count] = static_cast<int16_t>(Count);
      Size[Count] = static_cast<int16_t>(size);
      Largest = std::max(Largest, size);
      if constexpr (WithPlace) {
        const int y0 = std::countr_zero(run), y1 = y0 + size - 1;
        SumX[Count] = x * size;
        SumY[Count] = (y0 + y1) * size / 2;
        X0[Count] = X1[Count] = static_cast<uint8_t>(x);
        Y0[Count] = static_cast<uint8_t>(y0);
        Y1[Count] = static_cast<uint8_t>(y1);
      }
      ++Count;
      ++Pieces;
    }
    const uint64_t startsBefore = before & ~(before << 1);
    const uint64_t starts = cells & ~(cells << 1);
    // Two runs side by side overlap in one stretch of rows: a stretch of
    // `both` is one pair.
    for (uint64_t both = before & cells; both != 0;) {
      const uint64_t low = both & (~both + 1);
      both ^= both & ~(both + low);
      const uint64_t upTo = low | (low - 1);
      Join<WithPlace>(RunAt(from, startsBefore, upTo),
                      RunAt(first, starts, upTo));
    }
    if (!WithCorners) return;
    // A run starting at y beside one ending at y - 1, and a run ending at
    // y beside one starting at y + 1.
    const uint64_t sea = ~before;
    for (uint64_t at = starts & (before << 1) & sea; at != 0; at &= at - 1) {
      const uint64_t low = at & (~at + 1);
      const uint64_t mine = low | (low - 1);
      KeepCorner(RunAt(from, startsBefore, mine >> 1),
                 RunAt(first, starts, mine));
    }
    const uint64_t ends = cells & ~(cells >> 1);
    for (uint64_t at = ends & (before >> 1) & sea; at != 0; at &= at - 1) {
      const uint64_t low = at & (~at + 1);
      const uint64_t mine = low | (low - 1);
      KeepCorner(RunAt(from, startsBefore, mine << 1 | 1),
                 RunAt(first, starts, mine));
    }
  }
  // The centre and extent of the largest piece, the lowest root among
  // those of the most cells, and the count of continents.
  void Place(TShape& shape) const {
    int best = -1;
    for (int r = 0; r < Count; ++r) {
      if (Parent[r] != r) continue;
      shape.Continents += Size[r] >= kContinentCells;
      if (best < 0 || Size[r] > Size[best]) best = r;
    }
    if (best < 0) {
      shape.LargestX = shape.LargestY = -1;
      shape.LargestX0 = shape.LargestX1 = shape.LargestY0 = shape.LargestY1 =
          -1;
      return;
    }
    const int n = Size[best];
    shape.LargestX = (2 * SumX[best] + n) / (2 * n);
    shape.LargestY = (2 * SumY[best] + n) / (2 * n);
    shape.LargestX0 = X0[best];
    shape.LargestX1 = X1[best];
    shape.LargestY0 = Y0[best];
    shape.LargestY1 = Y1[best];
  }
  void KeepCorner(int a, int b) {
    Corner[Corners][0] = static_cast<int16_t>(a);
    Corner[Corners][1] = static_cast<int16_t>(b);
    ++Corners;
  }
};

// Gray's bit quads of the land of two neighbouring columns (u left, v
// right): the 2 x 2 squares of cells, rows above and below the word being
// sea, with one land cell (q1), three (q3), and two on a diagonal (qd).
void AddQuads(uint64_t u, uint64_t v, int& q1, int& q3, int& qd) {
  // A square whose lower row is y (1 ... 63): a, c above; b, d below.
  const uint64_t a = u << 1, b = u, c = v << 1, d = v;
  const uint64_t s1 = a ^ b, c1 = a & b, s2 = c ^ d, c2 = c & d;
  const uint64_t ones = s1 ^ s2, carry = s1 & s2;
  const uint64_t twos = c1 ^ c2 ^ carry,
                 fours = (c1 & c2) | ((c1 ^ c2) & carry);
  const uint64_t inner = ~uint64_t{1};
  q1 += std::popcount(ones & ~twos & ~fours & inner);
  q3 += std::popcount(ones & twos & ~fours & inner);
  qd += std::popcount(((a & d & ~b & ~c) | (b & c & ~a & ~d)) & inner);
  // The squares over the top row and under the bottom one.
  q1 += static_cast<int>(((u ^ v) & 1) + ((u ^ v) >> 63));
}

TShape ShapeOfMask(const TSeaMask& isSea, const TRegion& r, unsigned parts) {
  const uint64_t rows = (~uint64_t{0} >> (63 - r.Y1)) & (~uint64_t{0} << r.Y0);
  TShape shape;
  TRuns land;  // only the first Count entries are ever read
  int landFrom = 0;
  int q1 = 0, q3 = 0, qd = 0;
  uint64_t before = 0;  // the land of the column before, none left of X0
  for (int x = r.X0; x <= r.X1; ++x) {
    const uint64_t water = isSea[x] & rows;
    const uint64_t ground = ~isSea[x] & rows;
    // Land beside sea: above, below, left or right, within the region.
    if (parts & spCoast) {
      const uint64_t left = x > r.X0 ? isSea[x - 1] & rows : 0;
      const uint64_t right = x < r.X1 ? isSea[x + 1] & rows : 0;
      shape.Coast +=
          std::popcount(ground & ((water << 1) | (water >> 1) | left | right));
    }
    const int landTo = land.Count;
    if (parts & spSea) {
      if (parts & spPlace)
        land.AddColumn<true, true>(before, ground, landFrom, x);
      else
        land.AddColumn<true, false>(before, ground, landFrom, x);
      AddQuads(before, ground, q1, q3, qd);
    } else if (parts & spPlace) {
      land.AddColumn<false, true>(before, ground, landFrom, x);
    } else if (parts & spLand) {
      land.AddColumn<false, false>(before, ground, landFrom, x);
    }
    landFrom = landTo;
    before = ground;
  }
  if (parts & spLand) {
    shape.Islands = land.Pieces;
    shape.LargestLand = land.Largest;
  }
  if (parts & spPlace) land.Place(shape);
  if (parts & spSea) {
    // The lakes are the holes of the land taken with its diagonals, the
    // world's border being sea: the pieces of that land less its Euler
    // number, (q1 - q3 - 2 qd) / 4 over every square, the column right of
    // the region (sea) too. Its pieces are the islands less the joins made
    // by corners.
    AddQuads(before, 0, q1, q3, qd);
    for (int k = 0; k < land.Corners; ++k)
      land.Join(land.Corner[k][0], land.Corner[k][1]);
    shape.Lakes = land.Pieces - (q1 - q3 - 2 * qd) / 4;
  }
  return shape;
}

}  // namespace

// With the processor's own population count (the clones): a call each
// run otherwise.
TShape ShapeOf(const TSeaMask& isSea, const TRegion& r, unsigned parts) {
  return RunCloned<ShapeOfMask>(isSea, r, parts);
}

namespace {

// Bit y set where cell y is 1 (cells 0 or 1): the cells are compared many
// at a time, then each 8 of them gathered into a byte by one multiply.
uint64_t BitsOf(const uint8_t (&cells)[MapHeight]) {
  uint64_t bits = 0;
  for (int i = 0; i < MapHeight / 8; ++i) {
    uint64_t bytes = 0;  // cell 8i + k in byte k, counted from the low end
    if constexpr (std::endian::native == std::endian::little)
      std::memcpy(&bytes, cells + 8 * i, 8);
    else
      for (int k = 7; k >= 0; --k) bytes = bytes << 8 | cells[8 * i + k];
    bits |= (bytes * 0x0102040810204080u) >> 56 << (8 * i);
  }
  return bits;
}

}  // namespace

void SeaMaskOfTerrain(const TGenMap& map, TSeaMask& isSea) {
  if (const TFastPath* fast = FastPath())
    return fast->SeaMaskOfTerrain(map, isSea);
  for (int x = 0; x < MapWidth; ++x) {
    uint8_t cells[MapHeight];
    for (int y = 0; y < MapHeight; ++y) cells[y] = map.Terrain[x][y] == tcSea;
    isSea[x] = BitsOf(cells);
  }
}

namespace {
void SeaMaskOfHeightsBody(const TGenMap& map, TSeaMask& isSea) {
  for (int x = 0; x < MapWidth; ++x) {
    uint8_t cells[MapHeight];
    for (int y = 0; y < MapHeight; ++y) cells[y] = IsSea(map.Height[x][y]);
    isSea[x] = BitsOf(cells);
  }
}
}  // namespace

void SeaMaskOfHeights(const TGenMap& map, TSeaMask& isSea) {
  if (const TFastPath* fast = FastPath())
    return fast->SeaMaskOfHeights(map, isSea);
  SeaMaskOfHeightsBody(map, isSea);
}

TShape ShapeOfTerrain(const TGenMap& map) {
  TSeaMask isSea;
  SeaMaskOfTerrain(map, isSea);
  return ShapeOf(isSea);
}
