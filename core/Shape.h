#pragma once

#include <cstdint>

#include "core/GenMap.h"

// A rectangle of cells, both ends included; by default the whole grid.
struct TRegion {
  int X0 = 0, X1 = MapWidth - 1, Y0 = 0, Y1 = MapHeight - 1;
  bool Whole() const {
    return X0 == 0 && Y0 == 0 && X1 == MapWidth - 1 && Y1 == MapHeight - 1;
  }
  friend bool operator==(const TRegion&, const TRegion&) = default;
};

// The shape of the land within a region, land being every class but sea
// and the region's border the edge of the world:
//   Islands      4-connected components of land;
//   LargestLand  the cells of the largest of them (0 without land);
//   Lakes        4-connected components of sea that touch no edge;
//   Coast        land cells with a sea cell among their 4 neighbours;
// and where the land lies:
//   LargestX, LargestY  the centre of the largest piece, in cells of the
//                world: the mean of its cells' x (and y), rounded to the
//                nearest whole number, a half up (floor(mean + 1/2));
//   LargestX0 ... LargestY1  the first and last column and row it holds;
//   Continents   the pieces of land of at least kContinentCells cells.
// Of pieces of the same size, the largest is the one whose first cell,
// column by column from x = 0 and down each column from y = 0, comes
// first. Without land in the region the centre and the extent are -1.
constexpr int kContinentCells = 256;
struct TShape {
  int Islands = 0, LargestLand = 0, Lakes = 0, Coast = 0;
  int LargestX = 0, LargestY = 0;
  int LargestX0 = 0, LargestX1 = 0, LargestY0 = 0, LargestY1 = 0;
  int Continents = 0;
  friend bool operator==(const TShape&, const TShape&) = default;
};

// The sea of a map, a column a word: bit y of isSea[x] is set for a sea
// cell, clear for land.
static_assert(MapHeight == 64, "a column is one 64-bit word");
using TSeaMask = uint64_t[MapWidth];

// The measures a caller wants: the pieces of land (Islands and
// LargestLand), of sea (Lakes), the coast, and where the land lies (the
// largest piece's centre and extent, and the continents). Those not asked
// for stay 0.
enum TShapeParts : unsigned {
  spLand = 1,
  spSea = 2,
  spCoast = 4,
  spPlace = 8,
  spAll = spLand | spSea | spCoast | spPlace,
};

TShape ShapeOf(const TSeaMask& isSea, const TRegion& region = {},
               unsigned parts = spAll);

// The sea mask of a classified map, and of a height field alone (the same
// cells: sea is exactly h < 4, whatever the draws).
void SeaMaskOfTerrain(const TGenMap& map, TSeaMask& isSea);
void SeaMaskOfHeights(const TGenMap& map, TSeaMask& isSea);

// The shape of the whole of a classified map.
TShape ShapeOfTerrain(const TGenMap& map);
