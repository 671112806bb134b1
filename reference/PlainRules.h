#pragma once

#include <cstdint>

#include "core/GenMap.h"

// The rules of a world in their plainest form, slow and obviously right:
// the reference that the generator's fast path must equal bit for bit,
// draws and all, and the yardstick of the benchmarks.

// The classification cell by cell, row by row, drawing from map.Random.
void ClassifyPlain(TGenMap& map);

// Clear and Generate: every stamp added cell by cell over the grid, the
// draws as doubles, then ClassifyPlain.
void GeneratePlain(TGenMap& map, int32_t seed);
