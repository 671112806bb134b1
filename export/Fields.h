#pragma once

#include <cstdint>
#include <vector>

#include "core/GenMap.h"

// A world's two fields, height and aridity, as the generator computes them
// (signed, [x][y] in TGenMap), and as 16-bit greyscale heightmaps.
enum class TField { Height, Aridity };
const char* FieldName(TField field);  // "height", "aridity"

inline int32_t FieldAt(const TGenMap& map, TField field, int x, int y) {
  return field == TField::Height ? map.Height[x][y] : map.Aridity[x][y];
}

struct TFieldRange {
  int32_t Least = 0, Greatest = 0;
};
TFieldRange RangeOf(const TGenMap& map, TField field);

// The grey level of a value: fixed, value + 32768 (0 and 65535 at the
// ends), or with `stretch` the map's own range to 0 ... 65535:
// (value - least) * 65535 / (greatest - least) rounded down (0 where the
// range is one value).
uint16_t GreyOf(int32_t value, const TFieldRange& range, bool stretch);

// The field as a PNG of 96 x 64 (times `scale`) 16-bit grey pixels, rows
// from the top, with the seed, the field, its least and greatest values and
// the mapping in its text chunks.
std::vector<uint8_t> FieldPng(const TGenMap& map, int32_t seed, TField field,
                              int scale, bool stretch);
