#include "core/Shape.h"

#include <algorithm>

#include "core/GenerationRules.h"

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
  // The cells of each piece, counted in two halves by the row's parity:
  // down a column the piece mostly stays the same, and one count would
  // make every cell wait for the cell before.
  int16_t halves[2][MapWidth * MapHeight] = {};
  for (int x = r.X0; x <= r.X1; ++x)
    for (int y = r.Y0; y <= r.Y1; ++y) ++halves[y & 1][parent[x * kH + y]];
  // The pieces that touch the region's border.
  bool edge[MapWidth * MapHeight] = {};
  for (int x = r.X0; x <= r.X1; ++x) {
    edge[parent[x * kH + r.Y0]] = true;
    edge[parent[x * kH + r.Y1]] = true;
  }
  for (int y = r.Y0; y <= r.Y1; ++y) {
    edge[parent[r.X0 * kH + y]] = true;
    edge[parent[r.X1 * kH + y]] = true;
  }
  // Land beside sea, without a branch on the cells: which neighbour is sea
  // cannot be predicted.
  for (int x = r.X0; x <= r.X1; ++x) {
    const uint8_t* left = isSea[x > r.X0 ? x - 1 : x];
    const uint8_t* right = isSea[x < r.X1 ? x + 1 : x];
    const uint8_t* column = isSea[x];
    int coast = 0;
    for (int y = r.Y0; y <= r.Y1; ++y) {
      const int above = y > r.Y0 ? column[y - 1] : 0;
      const int below = y < r.Y1 ? column[y + 1] : 0;
      coast += (column[y] ^ 1) & (left[y] | right[y] | above | below);
    }
    shape.Coast += coast;
  }
  for (int x = r.X0; x <= r.X1; ++x)
    for (int y = r.Y0; y <= r.Y1; ++y) {
      const int i = x * kH + y;
      if (parent[i] != i) continue;  // not a piece's root
      if (isSea[x][y]) {
        shape.Lakes += !edge[i];
      } else {
        ++shape.Islands;
        shape.LargestLand =
            std::max(shape.LargestLand, halves[0][i] + halves[1][i]);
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
