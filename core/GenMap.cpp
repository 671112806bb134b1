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
  thread_local TBatchClassifier lanes;  // 200 KB, not allocated each call
  for (size_t i = 0; i < seeds.size(); ++i) {
    maps[i].SetHeights(seeds[i]);
    maps[i].SetAridities();
    lanes.Add(maps[i]);
  }
  lanes.Run();
}
