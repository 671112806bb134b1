/*
 * Builds a world from a seed by stamping heights and aridity onto the grid, then turns the two
 * into terrain one cell at a time. GeneratePlain clears the map, seeds map.Random and makes every
 * stamp before ClassifyPlain runs, because both draw from that one stream. A draw added, dropped
 * or moved therefore shifts the ones that follow it.
 */
#include "reference/PlainRules.h"

#include <algorithm>

#include "core/GenerationRules.h"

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
        // An arid cell takes no draw here; any other takes one if it becomes forest and two if
        // not, the second only after the first fails.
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
    // y is drawn before x; swapping them would give the same seed another map.
    const int y = draw(kPeakY);
    const int x = draw(kPeakX);
    map.StampHeight(x, y, kPeakRadius, StampAmount(i, kPeakAmount));
  }
  for (int i = 0; i < kHills; ++i) {
    const int r = draw(kHillRadius);
    const int y = draw(kHillY);
    const int x = draw(kHillX);
    map.StampHeight(x, y, r, StampAmount(i, kHillAmount));
  }
  for (const TDrawn& belt : kBeltY)
    for (int i = 0; i < kBeltStamps; ++i) {
      const int y = draw(belt);
      const int x = draw(kBeltX);
      map.StampAridity(x, y, kBeltRadius, StampAmount(i, kBeltAmount));
    }
  ClassifyPlain(map);
}
