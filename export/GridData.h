#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/GenMap.h"

// The grid and the fields as data, rows from the top ([y][x], as Python's
// generate gives them):
// - JSON: {"seed", "width", "height", "class_names", "stats" (the row of
//   `stats --shape --format json`), "classes", "fields": {"height",
//   "aridity"}}, each grid an array of 64 rows of 96 numbers;
// - CSV: x,y,class,height,aridity, a line a cell, row by row;
// - NumPy's .npz: classes (uint8), height and aridity (int32), each of
//   shape (64, 96).
std::string GridJson(const TGenMap& map, int32_t seed);
std::string GridCsv(const TGenMap& map);
std::vector<uint8_t> GridNpz(const TGenMap& map);
