#pragma once

#include <cstdint>

#include "core/GenMap.h"

// The rules of a world in their plainest form, slow and obviously right:
// the reference that the generator's fast path must equal bit for bit,
// draws and all, and the yardstick of the benchmarks.

// Adds a square pyramid of radius r centred on (x, y), cell by cell:
// (r - d) * amount where d is the cell's ring, cut off by the grid's
// edges. Any arguments are accepted; sums wrap modulo 2^32.
void StampPlain(int32_t (&field)[MapWidth][MapHeight], int32_t x, int32_t y,
                int32_t r, int32_t amount);

// The classification cell by cell, row by row, drawing from map.Random.
void ClassifyPlain(TGenMap& map);

// Clear and Generate: every stamp added cell by cell over the grid, the
// draws as doubles, then ClassifyPlain.
void GeneratePlain(TGenMap& map, int32_t seed);
