#include "reference/PlainRules.h"

#include <algorithm>
#include <cstdlib>

#include "core/GenerationRules.h"

void StampPlain(int32_t (&field)[MapWidth][MapHeight], int32_t x, int32_t y,
                int32_t r, int32_t amount) {
  // 64 bits: x + r and friends overflow 32 bits for extreme arguments.
  const int64_t cx = x, cy = y, rr = r;
  const int64_t x0 = std::max<int64_t>(cx - rr + 1, 0);
  const int64_t x1 = std::min<int64_t>(cx + rr - 1, MapWidth - 1);
  const int64_t y0 = std::max<int64_t>(cy - rr + 1, 0);
  const int64_t y1 = std::min<int64_t>(cy + rr - 1, MapHeight - 1);
  for (int64_t yy = y0; yy <= y1; ++yy)
    for (int64_t xx = x0; xx <= x1; ++xx) {
      const int64_t d = std::max(std::abs(xx - cx), std::abs(yy - cy));
      const auto add = static_cast<uint32_t>(rr - d) *
                       static_cast<uint32_t>(amount);  // modulo 2^32
      field[xx][yy] =
          static_cast<int32_t>(static_cast<uint32_t>(field[xx][yy]) + add);
    }
}

void ClassifyPlain(TGenMap& map) {
  for (int y = 0; y < MapHeight; ++y) {
    for (int x = 0; x < MapWidth; ++x) {
      const int32_t h = map.Height[x][y];
      const bool arid = map.Aridity[x][y] > kAridAbove;
      const TerrainClass dry = IsPolarRow(y) ? tcIce : tcDesert;
      TerrainClass c;
      if (h < kLowLandFrom) {
        c = tcSea;
      } else if (h < kMiddleLandFrom) {
        if (arid)
          c = dry;
        else
          c = map.Random.Next() < kLowPlainChance ? tcPlain : tcForest;
      } else if (h < kHighLandFrom) {
        if (arid)
          c = dry;
        else if (map.Random.Next() < kMiddleForestChance)
          c = tcForest;
        else
          c = map.Random.Next() < kSecondPlainChance ? tcPlain : tcMountain;
      } else if (h < kMountainFrom) {
        if (map.Random.Next() < kHighMountainChance)
          c = tcMountain;
        else
          c = map.Random.Next() < kSecondPlainChance ? tcPlain : tcForest;
      } else {
        c = tcMountain;
      }
      map.Terrain[x][y] = c;
    }
  }
}

void GeneratePlain(TGenMap& map, int32_t seed) {
  map.Clear();
  TMyRandom& random = map.Random;
  random.SetSeed(static_cast<uint32_t>(seed));
  const auto draw = [&](TDrawn d) {
    return static_cast<int>(random.Next() * d.Span + d.Base);
  };
  for (int i = 0; i < kPeaks; ++i) {
    const int y = draw(kPeakY);
    const int x = draw(kPeakX);
    StampPlain(map.Height, x, y, kPeakRadius, StampAmount(i, kPeakAmount));
  }
  for (int i = 0; i < kHills; ++i) {
    const int r = draw(kHillRadius);
    const int y = draw(kHillY);
    const int x = draw(kHillX);
    StampPlain(map.Height, x, y, r, StampAmount(i, kHillAmount));
  }
  for (const TDrawn& belt : kBeltY)
    for (int i = 0; i < kBeltStamps; ++i) {
      const int y = draw(belt);
      const int x = draw(kBeltX);
      StampPlain(map.Aridity, x, y, kBeltRadius, StampAmount(i, kBeltAmount));
    }
  ClassifyPlain(map);
}
