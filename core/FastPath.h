#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/Clones.h"
#include "core/GenMap.h"
#include "core/PhaseDraws.h"

// The fast path of the generator, written once over Highway and compiled
// for each vector clone of Clones.h: the two stamping phases
// (core/FastFields.cpp, where its overview is) and the work on a map's
// cells around the classification (core/FastMaps.cpp). Each entry equals
// its portable form bit for bit: Stamping.cpp (TPyramidSum), Classify.cpp,
// MapStats.cpp and Shape.cpp.
struct TFastPath {
  // TGenMap::SetHeights: writes Height, returns the sea cells.
  int (*SetHeights)(TGenMap& map, int32_t seed);
  // Its sea count alone, writing no field.
  int (*CountSea)(TGenMap& map, int32_t seed);
  // SetHeights and SetAridities' counts together, writing no field.
  TGenMap::TFieldCounts (*CountFields)(TGenMap& map, int32_t seed);
  // TGenMap::SetAridities, the heights set: writes Aridity, and counts the
  // ice and desert cells (`dry`) and makes the first pass (`pass`) when
  // asked.
  void (*SetAridities)(TGenMap& map, TGenMap::TDryCells* dry, TFirstPass* pass);
  // phase_draws::DrawAll, many draws at a time.
  uint32_t (*DrawAll)(uint32_t state, const phase_draws::TSpans& spans,
                      uint32_t (&draws)[phase_draws::kPhaseDraws]);

  // The last step of the classification in lanes: each draw cell of the
  // map's first pass given its class from whether its first draw passed
  // and whether its second would, by columns (bit y of passed[x * stride]
  // and second[x * stride]: row y of column x).
  void (*WriteBack)(TGenMap& map, const uint64_t* passed,
                    const uint64_t* second, size_t stride);
  // TerrainCounts, SeaMaskOfTerrain and SeaMaskOfHeights.
  std::array<int, TerrainClassCount> (*TerrainCounts)(const TGenMap& map);
  void (*SeaMaskOfTerrain)(const TGenMap& map, uint64_t (&isSea)[MapWidth]);
  void (*SeaMaskOfHeights)(const TGenMap& map, uint64_t (&isSea)[MapWidth]);

  const char* Target;  // Highway's name of its instruction set
};

// The fast path compiled for `clone`; null for the baseline, which takes the
// portable forms.
const TFastPath* FastPathOf(TClone clone);

// The fast path of the active clone, or null.
inline const TFastPath* FastPath() { return FastPathOf(ActiveClone()); }
