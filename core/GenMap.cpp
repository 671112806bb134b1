#include "core/GenMap.h"

#include <algorithm>
#include <stdexcept>

TGenMap::TGenMap() { Clear(); }

void TGenMap::Clear() {
  std::fill(&Height[0][0], &Height[0][0] + MapWidth * MapHeight, 0);
  std::fill(&Aridity[0][0], &Aridity[0][0] + MapWidth * MapHeight, 0);
}

void TGenMap::Generate(int32_t seed) {
  StampHeights(seed);
  StampAridities();
  Classify();
}

void TGenMap::GenerateAnew(int32_t seed) {
  SetHeights(seed);
  SetAridities();
  Classify();
}

void GenerateMany(std::span<const int32_t> seeds, std::span<TGenMap> maps) {
  if (maps.size() < seeds.size())
    throw std::invalid_argument("GenerateMany: fewer maps than seeds");
  // A pair at a time, so that both maps' fields are still in the cache
  // when they are classified.
  size_t i = 0;
  for (; i + 1 < seeds.size(); i += 2) {
    for (size_t k = i; k < i + 2; ++k) {
      maps[k].SetHeights(seeds[k]);
      maps[k].SetAridities();
    }
    ClassifyPair(maps[i], maps[i + 1]);
  }
  if (i < seeds.size()) maps[i].GenerateAnew(seeds[i]);
}
