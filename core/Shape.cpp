#include "core/Shape.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/Clones.h"
#include "core/GenerationRules.h"

namespace {

// Pieces of land or sea as runs of like cells down a column, each a mask
// of the column's word, joined with the runs they touch in the column
// before: a few hundred runs instead of 6144 cells.
struct TRuns {
  static constexpr int kMost = MapWidth * MapHeight / 2 + MapWidth;
  uint64_t Mask[kMost];
  int16_t Parent[kMost];
  int16_t Size[kMost];
  bool Edge[kMost];
  int Count = 0;

  TRuns() {}  // the arrays are not cleared: each entry is written first
  int Root(int i) {
    while (Parent[i] != i) i = Parent[i] = Parent[Parent[i]];
    return i;
  }
  // The root keeps the piece's cells and whether it touches the edge.
  void Join(int a, int b) {
    a = Root(a);
    b = Root(b);
    if (a == b) return;
    if (a > b) std::swap(a, b);
    Parent[b] = static_cast<int16_t>(a);
    Size[a] = static_cast<int16_t>(Size[a] + Size[b]);
    Edge[a] = Edge[a] || Edge[b];
  }
  // Adds the runs of `cells` (a column's land or sea within the region's
  // rows), joining each with the runs of the column before [from, to)
  // that it touches. Both lists run from the low bits up.
  void AddColumn(uint64_t cells, bool edge, uint64_t edgeRows, int from,
                 int to) {
    int before = from;
    while (cells != 0) {
      // The lowest run: adding its lowest bit carries through it.
      const uint64_t low = cells & (~cells + 1);
      const uint64_t run = cells & ~(cells + low);
      cells ^= run;
      const int i = Count++;
      Mask[i] = run;
      Parent[i] = static_cast<int16_t>(i);
      Size[i] = static_cast<int16_t>(std::popcount(run));
      Edge[i] = edge || (run & edgeRows) != 0;
      // Runs of the column before that end below this one's top touch
      // nothing after it; the last one checked may touch the next run too.
      const int top = 63 - std::countl_zero(run);
      for (; before < to; ++before) {
        if (Mask[before] & run) Join(before, i);
        if (63 - std::countl_zero(Mask[before]) > top) break;
      }
    }
  }
};

TShape ShapeOfMask(const TSeaMask& isSea, const TRegion& r, unsigned parts) {
  const uint64_t rows = (~uint64_t{0} >> (63 - r.Y1)) & (~uint64_t{0} << r.Y0);
  const uint64_t edgeRows = (uint64_t{1} << r.Y0) | (uint64_t{1} << r.Y1);
  TShape shape;
  TRuns land, sea;  // only the first Count entries are ever read
  int landFrom = 0, seaFrom = 0;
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
    const bool edge = x == r.X0 || x == r.X1;
    const int landTo = land.Count, seaTo = sea.Count;
    if (parts & spLand)
      land.AddColumn(ground, edge, edgeRows, landFrom, landTo);
    if (parts & spSea) sea.AddColumn(water, edge, edgeRows, seaFrom, seaTo);
    landFrom = landTo;
    seaFrom = seaTo;
  }
  for (int i = 0; i < land.Count; ++i)
    if (land.Parent[i] == i) {
      ++shape.Islands;
      shape.LargestLand = std::max<int>(shape.LargestLand, land.Size[i]);
    }
  for (int i = 0; i < sea.Count; ++i)
    shape.Lakes += sea.Parent[i] == i && !sea.Edge[i];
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
  RunCloned<SeaMaskOfHeightsBody>(map, isSea);
}

TShape ShapeOfTerrain(const TGenMap& map) {
  TSeaMask isSea;
  SeaMaskOfTerrain(map, isSea);
  return ShapeOf(isSea);
}
