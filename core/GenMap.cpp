#include "core/GenMap.h"

#include <algorithm>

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
