#include "core/Shape.h"

#include <algorithm>

#include "core/TerrainRules.h"

TShape ShapeOf(const TSeaMask& isSea, const TRegion& r) {
  // The pieces by one scan with union-find (a flood fill's unpredictable
  // branches cost several times more): each cell joins the piece of a like
  // cell above it and to its left. Cells are numbered in storage order.
  constexpr int kH = MapHeight;
  int16_t parent[MapWidth * MapHeight];
  const auto root = [&](int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (int x = r.X0; x <= r.X1; ++x)
    for (int y = r.Y0; y <= r.Y1; ++y) {
      const int i = x * kH + y;
      const bool sea = isSea[x][y];
      // Above: its parent will do (the root is sought only when joining).
      parent[i] = static_cast<int16_t>(
          y > r.Y0 && bool(isSea[x][y - 1]) == sea ? parent[i - 1] : i);
      // Joined already when the cells to the left, above-left and above are
      // all alike: the common case inside a piece.
      if (x > r.X0 && bool(isSea[x - 1][y]) == sea &&
          !(y > r.Y0 && bool(isSea[x - 1][y - 1]) == sea &&
            bool(isSea[x][y - 1]) == sea)) {
        const int a = root(i), b = root(i - kH);
        parent[std::max(a, b)] = static_cast<int16_t>(std::min(a, b));
      }
    }

  // Every parent comes before its child, so one pass in order takes each
  // cell straight to its root.
  for (int x = r.X0; x <= r.X1; ++x)
    for (int y = r.Y0; y <= r.Y1; ++y) {
      const int i = x * kH + y;
      parent[i] = parent[parent[i]];
    }

  TShape shape;
  int16_t cells[MapWidth * MapHeight] = {};
  bool edge[MapWidth * MapHeight] = {};
  for (int x = r.X0; x <= r.X1; ++x)
    for (int y = r.Y0; y <= r.Y1; ++y) {
      const int piece = parent[x * kH + y];
      ++cells[piece];
      edge[piece] |= x == r.X0 || x == r.X1 || y == r.Y0 || y == r.Y1;
      if (!isSea[x][y])
        shape.Coast +=
            (x > r.X0 && isSea[x - 1][y]) || (x < r.X1 && isSea[x + 1][y]) ||
            (y > r.Y0 && isSea[x][y - 1]) || (y < r.Y1 && isSea[x][y + 1]);
    }
  for (int x = r.X0; x <= r.X1; ++x)
    for (int y = r.Y0; y <= r.Y1; ++y) {
      const int i = x * kH + y;
      if (parent[i] != i) continue;  // not a piece's root
      if (isSea[x][y]) {
        shape.Lakes += !edge[i];
      } else {
        ++shape.Islands;
        shape.LargestLand = std::max<int>(shape.LargestLand, cells[i]);
      }
    }
  return shape;
}

void SeaMaskOfTerrain(const TGenMap& map, TSeaMask& isSea) {
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y)
      isSea[x][y] = map.Terrain[x][y] == tcSea;
}

void SeaMaskOfHeights(const TGenMap& map, TSeaMask& isSea) {
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y) isSea[x][y] = IsSea(map.Height[x][y]);
}

TShape ShapeOfTerrain(const TGenMap& map) {
  TSeaMask isSea;
  SeaMaskOfTerrain(map, isSea);
  return ShapeOf(isSea);
}
