#pragma once

#include <cstdint>
#include <vector>

#include "core/GenMap.h"
#include "picture/MapPicture.h"

// The height field as a 3D terrain, a binary glTF 2.0 file: one vertex at
// every corner of a cell (97 x 65), x to the east and z to the south in
// cells, y up; two triangles a cell, coloured by a texture of the classes
// (a texel a cell, sampled nearest). A cell stands at its height above the
// sea's, 3 (sea cells at 0), a corner at the mean of the cells around it,
// and a height step is `relief` / 8 of a cell. Every coordinate is a whole
// number over a power of two, exact in any float arithmetic: the same file
// on every machine.
std::vector<uint8_t> TerrainGlb(const TGenMap& map, int32_t seed, int relief,
                                TPalette palette = TPalette::Window);

// The corner's height in the file (i 0 ... 96, j 0 ... 64).
float CornerHeight(const TGenMap& map, int i, int j, int relief);
