#include "core/Shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <queue>
#include <random>
#include <set>
#include <utility>

#include "core/Clones.h"
#include "core/GenerationRules.h"

namespace {

// The measures counted the plainest way: a breadth-first fill from every
// unlabelled cell with a queue, labels in a map keyed by cell, the cells
// started from column by column (so that the first of the largest pieces
// found is the one whose first cell comes first).
TShape PlainShape(const TSeaMask& mask, const TRegion& r) {
  const auto isSea = [&](int x) {
    return [&mask, x](int y) { return (mask[x] >> y & 1) != 0; };
  };
  std::set<std::pair<int, int>> seen;
  TShape shape;
  shape.LargestX = shape.LargestY = -1;
  shape.LargestX0 = shape.LargestX1 = shape.LargestY0 = shape.LargestY1 = -1;
  for (int x = r.X0; x <= r.X1; ++x)
    for (int y = r.Y0; y <= r.Y1; ++y) {
      const bool sea = isSea(x)(y);
      if (!sea) {
        bool coast = false;
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
          const int nx = x + dx, ny = y + dy;
          if (nx >= r.X0 && nx <= r.X1 && ny >= r.Y0 && ny <= r.Y1 &&
              isSea(nx)(ny))
            coast = true;
        }
        shape.Coast += coast;
      }
      if (seen.count({x, y})) continue;
      std::queue<std::pair<int, int>> queue;
      queue.push({x, y});
      seen.insert({x, y});
      int size = 0, sumX = 0, sumY = 0;
      int x0 = x, x1 = x, y0 = y, y1 = y;
      bool touchesEdge = false;
      while (!queue.empty()) {
        const auto [cx, cy] = queue.front();
        queue.pop();
        ++size;
        sumX += cx;
        sumY += cy;
        x0 = std::min(x0, cx);
        x1 = std::max(x1, cx);
        y0 = std::min(y0, cy);
        y1 = std::max(y1, cy);
        if (cx == r.X0 || cx == r.X1 || cy == r.Y0 || cy == r.Y1)
          touchesEdge = true;
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
          const int nx = cx + dx, ny = cy + dy;
          if (nx < r.X0 || nx > r.X1 || ny < r.Y0 || ny > r.Y1) continue;
          if (bool(isSea(nx)(ny)) != sea || seen.count({nx, ny})) continue;
          seen.insert({nx, ny});
          queue.push({nx, ny});
        }
      }
      if (sea && !touchesEdge) ++shape.Lakes;
      if (!sea) {
        ++shape.Islands;
        shape.Continents += size >= kContinentCells;
        if (size > shape.LargestLand) {
          shape.LargestLand = size;
          // the mean rounded, a half up
          shape.LargestX =
              static_cast<int>(std::floor(double(sumX) / size + 0.5));
          shape.LargestY =
              static_cast<int>(std::floor(double(sumY) / size + 0.5));
          shape.LargestX0 = x0;
          shape.LargestX1 = x1;
          shape.LargestY0 = y0;
          shape.LargestY1 = y1;
        }
      }
    }
  return shape;
}

}  // namespace

// A drawn fixture: two islands (one with a lake, one touching a diagonal
// neighbour, which does not join them), and sea at the edge.
TEST(Shape, ADrawnFixture) {
  const char* rows[] = {
      "..........",  //
      ".####.....",  //
      ".#..#.....",  //
      ".####.....",  //
      "......##..",  //
      ".....#.#..",  //
  };
  TSeaMask isSea = {};
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y)
      if (!(y < 6 && x < 10 && rows[y][x] == '#')) isSea[x] |= uint64_t{1} << y;
  const TRegion box{0, 9, 0, 5};
  // One lake: the ring's inside. The sea cell at (6, 5) lies on the box's
  // edge (and opens to the sea below it on the whole map): no lake.
  // The ring is the largest: its cells' mean x is 2.5, rounded up to 3.
  const TShape whole{3, 10, 1, 14, 3, 2, 1, 4, 1, 3, 0};
  EXPECT_EQ(ShapeOf(isSea, box), whole);
  EXPECT_EQ(ShapeOf(isSea), whole);
  // Seen through a window that cuts the ring, the lake opens to the edge
  // and the ring is 7 cells (mean x 22 / 7).
  EXPECT_EQ(ShapeOf(isSea, {2, 9, 0, 5}),
            (TShape{3, 7, 0, 11, 3, 2, 2, 4, 1, 3, 0}));
  // Two pieces of one cell, touching by a corner: the first column's is
  // the largest.
  EXPECT_EQ(ShapeOf(isSea, {5, 6, 4, 5}, spPlace),
            (TShape{0, 0, 0, 0, 5, 5, 5, 5, 5, 5, 0}));
  // No land: nowhere.
  EXPECT_EQ(ShapeOf(isSea, {0, 9, 0, 0}),
            (TShape{0, 0, 0, 0, -1, -1, -1, -1, -1, -1, 0}));
  // A search asks only for the parts its bounds need; the rest stay 0.
  EXPECT_EQ(ShapeOf(isSea, box, spLand), (TShape{3, 10, 0, 0}));
  EXPECT_EQ(ShapeOf(isSea, box, spSea), (TShape{0, 0, 1, 0}));
  EXPECT_EQ(ShapeOf(isSea, box, spCoast), (TShape{0, 0, 0, 14}));
  EXPECT_EQ(ShapeOf(isSea, box, spLand | spSea), (TShape{3, 10, 1, 0}));
}

TEST(Shape, EqualsAPlainFloodFillOnMapsAndRegions) {
  auto map = std::make_unique<TGenMap>();
  const TRegion regions[] = {
      {}, {0, 47, 0, 63}, {10, 10, 20, 40}, {0, 95, 0, 7}, {30, 70, 10, 50}};
  for (int32_t seed = -12; seed < 12; ++seed) {
    map->Clear();
    map->Generate(seed * 104729);
    TSeaMask fromTerrain, fromHeights;
    SeaMaskOfTerrain(*map, fromTerrain);
    SeaMaskOfHeights(*map, fromHeights);
    for (const TRegion& r : regions) {
      const TShape plain = PlainShape(fromTerrain, r);
      ASSERT_EQ(ShapeOf(fromTerrain, r), plain) << seed;
      ASSERT_EQ(ShapeOf(fromHeights, r), plain) << seed;  // no draw decides it
    }
  }
}

// The rows of sea, of the classes and of the heights, as each clone makes
// them, are each cell's: on maps, and on cells of every class and of
// heights around the sea's bound.
TEST(Shape, SeaMasksAreTheCellsUnderEachClone) {
  auto map = std::make_unique<TGenMap>();
  std::mt19937 rng(44);
  for (int round = 0; round < 6; ++round) {
    if (round < 3) {
      map->GenerateAnew(round * 7919 - 5);
    } else {
      for (int x = 0; x < MapWidth; ++x)
        for (int y = 0; y < MapHeight; ++y) {
          map->Terrain[x][y] = static_cast<uint8_t>(rng() % TerrainClassCount);
          map->Height[x][y] = static_cast<int32_t>(rng() % 9) - 2;  // -2 ... 6
        }
    }
    TSeaMask terrain = {}, heights = {};
    for (int x = 0; x < MapWidth; ++x)
      for (int y = 0; y < MapHeight; ++y) {
        terrain[x] |= uint64_t{map->Terrain[x][y] == tcSea} << y;
        heights[x] |= uint64_t{IsSea(map->Height[x][y])} << y;
      }
    for (const TClone clone : ClonesHere()) {
      PinClone(clone);
      TSeaMask fromTerrain, fromHeights;
      SeaMaskOfTerrain(*map, fromTerrain);
      SeaMaskOfHeights(*map, fromHeights);
      for (int x = 0; x < MapWidth; ++x) {
        ASSERT_EQ(fromTerrain[x], terrain[x]) << NameOf(clone) << " " << x;
        ASSERT_EQ(fromHeights[x], heights[x]) << NameOf(clone) << " " << x;
      }
    }
    PinClone(ClonesHere().back());
  }
}

// Noise of every density (runs of one cell, checkerboards, long runs) and
// regions down to a single row or column: the runs join as cells would.
TEST(Shape, EqualsAPlainFloodFillOnNoise) {
  std::mt19937_64 rng(2026);  // fixed: the same masks on every run
  const TRegion regions[] = {{},
                             {0, 95, 0, 0},
                             {5, 5, 0, 63},
                             {0, 95, 63, 63},
                             {1, 94, 1, 62},
                             {40, 41, 30, 33}};
  for (const double density : {0.1, 0.35, 0.5, 0.65, 0.9}) {
    std::bernoulli_distribution sea(density);
    for (int round = 0; round < 4; ++round) {
      TSeaMask mask = {};
      for (int x = 0; x < MapWidth; ++x)
        for (int y = 0; y < MapHeight; ++y)
          if (round == 3 ? (x + y) % 2 == 0 : sea(rng))
            mask[x] |= uint64_t{1} << y;
      for (const TRegion& r : regions)
        for (const TClone clone : ClonesHere()) {  // each build of the code
          PinClone(clone);
          ASSERT_EQ(ShapeOf(mask, r), PlainShape(mask, r))
              << NameOf(clone) << " " << density << " round " << round
              << " region " << r.X0 << ".." << r.X1 << "," << r.Y0 << ".."
              << r.Y1;
        }
      PinClone(ClonesHere().back());
    }
  }
}
