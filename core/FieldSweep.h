#pragma once

#include <cstdint>

#include "core/Clones.h"
#include "core/GenMap.h"

#ifdef VORLUNE_HAS_CLONES
// TGenMap::SetHeights on a processor with AVX-512 (the x86-64-v4 clone):
// the same field, sea count and state of Random, bit for bit. The pyramids
// are recorded as TPyramidSum records them, every stamp's places computed
// before any is written, and summed in one sweep that carries the two
// diagonal sums in registers, a lane shift a column, and clears the
// records as it reads them.
int SetHeightsOnV4(TGenMap& map, int32_t seed);
// Its sea count alone, writing no field (Random as SetHeights leaves it).
int CountSeaOnV4(TGenMap& map, int32_t seed);
// The counts of SetHeights and SetAridities together, writing no field.
TGenMap::TFieldCounts CountFieldsOnV4(TGenMap& map, int32_t seed);
// TGenMap::SetAridities the same way: the belts' stamps added directly, a
// few columns of one vector each, to the only rows they reach, kept side by
// side in one vector a column; one sweep writes the field, counts the ice
// and desert cells and makes the first pass of the classification when
// asked, and clears them.
void SetAriditiesOnV4(TGenMap& map, TGenMap::TDryCells* dry, TFirstPass* pass);

// The same on AVX2.
int SetHeightsOnAvx2(TGenMap& map, int32_t seed);
int CountSeaOnAvx2(TGenMap& map, int32_t seed);
TGenMap::TFieldCounts CountFieldsOnAvx2(TGenMap& map, int32_t seed);
void SetAriditiesOnAvx2(TGenMap& map, TGenMap::TDryCells* dry,
                        TFirstPass* pass);
#endif
