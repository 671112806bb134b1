#include "core/Shape.h"

#include <algorithm>

#include "core/TerrainRules.h"

TShape ShapeOf(const TSeaMask& isSea, const TRegion& r) {
  TShape shape;
  // Flood fill with an explicit stack of cells, each cell pushed once.
  bool seen[MapWidth][MapHeight] = {};
  int16_t stack[MapWidth * MapHeight][2];
  const auto inside = [&](int x, int y) {
    return x >= r.X0 && x <= r.X1 && y >= r.Y0 && y <= r.Y1;
  };
  for (int x0 = r.X0; x0 <= r.X1; ++x0)
    for (int y0 = r.Y0; y0 <= r.Y1; ++y0) {
      const bool sea = isSea[x0][y0];
      if (!sea) {
        const bool coast = (x0 > r.X0 && isSea[x0 - 1][y0]) ||
                           (x0 < r.X1 && isSea[x0 + 1][y0]) ||
                           (y0 > r.Y0 && isSea[x0][y0 - 1]) ||
                           (y0 < r.Y1 && isSea[x0][y0 + 1]);
        shape.Coast += coast;
      }
      if (seen[x0][y0]) continue;
      int size = 0, top = 0;
      bool edge = false;
      seen[x0][y0] = true;
      stack[top][0] = static_cast<int16_t>(x0);
      stack[top++][1] = static_cast<int16_t>(y0);
      while (top > 0) {
        --top;
        const int x = stack[top][0], y = stack[top][1];
        ++size;
        edge = edge || x == r.X0 || x == r.X1 || y == r.Y0 || y == r.Y1;
        const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& [nx, ny] : next) {
          if (!inside(nx, ny) || seen[nx][ny] || bool(isSea[nx][ny]) != sea)
            continue;
          seen[nx][ny] = true;
          stack[top][0] = static_cast<int16_t>(nx);
          stack[top++][1] = static_cast<int16_t>(ny);
        }
      }
      if (sea) {
        shape.Lakes += !edge;
      } else {
        ++shape.Islands;
        shape.LargestLand = std::max(shape.LargestLand, size);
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
