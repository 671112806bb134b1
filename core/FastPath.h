#pragma once

#include <cstdint>

#include "core/Clones.h"
#include "core/GenMap.h"
#include "core/PhaseDraws.h"

// The fast path of the two stamping phases, written once over Highway
// (core/FastFields.cpp, where its overview is) and compiled for each vector
// clone of Clones.h: the same fields, counts, first pass and state of
// Random as the portable form in Stamping.cpp (TPyramidSum), bit for bit.
struct TFieldPath {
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
  const char* Target;  // Highway's name of its instruction set
};

// The fast path compiled for `clone`; null for the baseline, which takes the
// portable form.
const TFieldPath* FieldPathOf(TClone clone);
