#include "GenMap.h"

#include <algorithm>
#include <cstdlib>

namespace {

using Field = int32_t[MapWidth][MapHeight];

// Wrapping addition: fields that are generated again and again without
// Clear must never run into signed overflow.
inline void AddWrapping(int32_t& cell, uint32_t delta) {
  cell = static_cast<int32_t>(static_cast<uint32_t>(cell) + delta);
}

void Stamp(Field& field, int32_t x, int32_t y, int32_t r, int32_t amount) {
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

void TGenMap::Classify() {
  // Row by row: the number of draws a cell takes shifts the sequence for
  // every cell after it, so this order is part of what a seed means.
  for (int y = 0; y < MapHeight; ++y) {
    const bool polar = y < 8 || y > 56;
    for (int x = 0; x < MapWidth; ++x) {
      const int32_t h = Height[x][y];
      const int32_t a = Aridity[x][y];
      TerrainClass c;
      if (h < 4) {
        c = tcSea;
      } else if (h < 20 && a > 1) {
        c = polar ? tcIce : tcDesert;
      } else if (h < 12) {
        c = Random.Next() < 0.8 ? tcPlain : tcForest;
      } else if (h < 20) {
        c = Random.Next() < 0.7   ? tcForest
            : Random.Next() < 0.5 ? tcPlain
                                  : tcMountain;
      } else if (h < 32) {
        c = Random.Next() < 0.4   ? tcMountain
            : Random.Next() < 0.5 ? tcPlain
                                  : tcForest;
      } else {
        c = tcMountain;
      }
      Terrain[x][y] = c;
    }
  }
}
