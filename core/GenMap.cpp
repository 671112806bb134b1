#include "GenMap.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>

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
    case 3: return AddPyramid(field, left, top, 3, std::integral_constant<int, 5>{}, step);
    case 4: return AddPyramid(field, left, top, 4, std::integral_constant<int, 7>{}, step);
    case 5: return AddPyramid(field, left, top, 5, std::integral_constant<int, 9>{}, step);
    case 10: return AddPyramid(field, left, top, 10, std::integral_constant<int, 19>{}, step);
    default: return AddPyramid(field, left, top, r, 2 * r - 1, step);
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
    case 1: AddPyramid(field, left, top, r, std::integral_constant<uint32_t, 1u>{}); break;
    case -1: AddPyramid(field, left, top, r, std::integral_constant<uint32_t, ~0u>{}); break;
    case 4: AddPyramid(field, left, top, r, std::integral_constant<uint32_t, 4u>{}); break;
    case -4: AddPyramid(field, left, top, r, std::integral_constant<uint32_t, ~3u>{}); break;
    default: AddPyramid(field, left, top, r, static_cast<uint32_t>(amount));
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

void TGenMap::Generate(int32_t seed) {
  StampHeights(seed);
  StampAridities();
  Classify();
}

void TGenMap::StampHeights(int32_t seed) {
  Random.SetSeed(static_cast<uint32_t>(seed));
  // Every batch starts with a negative stamp and then alternates.
  for (int i = 0; i < 100; ++i) {
    const int y = static_cast<int>(Random.Next() * 38 + 13);
    const int x = static_cast<int>(Random.Next() * 68 + 14);
    StampHeight(x, y, 10, i % 2 ? 1 : -1);
  }
  for (int i = 0; i < 200; ++i) {
    const int r = static_cast<int>(Random.Next() * 3 + 3);
    const int y = static_cast<int>(Random.Next() * 54 + 5);
    const int x = static_cast<int>(Random.Next() * 88 + 4);
    StampHeight(x, y, r, i % 2 ? 4 : -4);
  }
}

void TGenMap::StampAridities() {
  // Two polar belts, then two belts around the desert latitudes.
  static constexpr struct {
    int span, base;
  } kBelts[] = {{2, 3}, {2, 59}, {4, 24}, {4, 45}};
  for (const auto& belt : kBelts) {
    for (int i = 0; i < 100; ++i) {
      const int y = static_cast<int>(Random.Next() * belt.span + belt.base);
      const int x = static_cast<int>(Random.Next() * 96);
      StampAridity(x, y, 3, i % 2 ? 1 : -1);
    }
  }
}

// Land that takes draws, by height: low (4 ... 11) and middle (12 ... 19)
// land without the aridity of ice or desert, and high land (20 ... 31).
// Marked in Terrain by the first pass, replaced by a class in the second.
enum : uint8_t { kDrawLow = TerrainClassCount, kDrawMiddle, kDrawHigh };

void TGenMap::Classify() {
  // First every class that needs no draw, column by column, which the
  // compiler can do many cells at a time.
  for (int x = 0; x < MapWidth; ++x) {
    for (int y = 0; y < MapHeight; ++y) {
      const int32_t h = Height[x][y];
      const int32_t a = Aridity[x][y];
      const bool polar = y < 8 || y > 56;
      uint8_t c = h < 12 ? kDrawLow : h < 20 ? kDrawMiddle : kDrawHigh;
      if (h < 20 && a > 1) c = polar ? tcIce : tcDesert;
      if (h < 4) c = tcSea;
      if (h >= 32) c = tcMountain;
      Terrain[x][y] = c;
    }
  }
  // Then the draws, row by row: the number of draws a cell takes shifts the
  // sequence for every cell after it, so this order is part of what a seed
  // means.
  for (int y = 0; y < MapHeight; ++y) {
    for (int x = 0; x < MapWidth; ++x) {
      uint8_t& c = Terrain[x][y];
      switch (c) {
        case kDrawLow:
          c = Random.Next() < 0.8 ? tcPlain : tcForest;
          break;
        case kDrawMiddle:
          c = Random.Next() < 0.7   ? tcForest
              : Random.Next() < 0.5 ? tcPlain
                                    : tcMountain;
          break;
        case kDrawHigh:
          c = Random.Next() < 0.4   ? tcMountain
              : Random.Next() < 0.5 ? tcPlain
                                    : tcForest;
          break;
      }
    }
  }
}
