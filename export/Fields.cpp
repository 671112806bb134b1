/*
 * Turns one field of a world into a 16-bit grey PNG. FieldPng finds the field's range, maps each
 * cell through GreyOf, repeats it scale times each way, and records the range and the mapping as
 * text.
 */
#include "export/Fields.h"

#include <algorithm>
#include <string>

#include "export/Containers.h"

const char* FieldName(TField field) {
  return field == TField::Height ? "height" : "aridity";
}

TFieldRange RangeOf(const TGenMap& map, TField field) {
  // Starting from a real cell, not from 0, keeps 0 out of the range of a field that lies wholly
  // above or below it.
  TFieldRange range{FieldAt(map, field, 0, 0), FieldAt(map, field, 0, 0)};
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y) {
      range.Least = std::min(range.Least, FieldAt(map, field, x, y));
      range.Greatest = std::max(range.Greatest, FieldAt(map, field, x, y));
    }
  return range;
}

// The sums are 64-bit so that no int32_t overflows. Fixed, -5 gives 32763, and -40000 is clamped
// to 0. Stretched over -10 ... 30, 0 gives 10 * 65535 / 40 = 16383; there the value must lie
// within the range.
uint16_t GreyOf(int32_t value, const TFieldRange& range, bool stretch) {
  if (!stretch)
    return static_cast<uint16_t>(
        std::clamp<int64_t>(int64_t{value} + 32768, 0, 65535));
  if (range.Greatest == range.Least) return 0;
  return static_cast<uint16_t>((int64_t{value} - range.Least) * 65535 /
                               (int64_t{range.Greatest} - range.Least));
}

std::vector<uint8_t> FieldPng(const TGenMap& map, int32_t seed, TField field,
                              int scale, bool stretch) {
  const TFieldRange range = RangeOf(map, field);
  const int width = MapWidth * scale, height = MapHeight * scale;
  std::vector<uint16_t> pixels(static_cast<size_t>(width) * height);
  // Integer division finds the cell: at scale 3, pixels 0 to 2 show cell 0. The scale must be at
  // least 1.
  for (int py = 0; py < height; ++py)
    for (int px = 0; px < width; ++px)
      pixels[static_cast<size_t>(py) * width + px] =
          GreyOf(FieldAt(map, field, px / scale, py / scale), range, stretch);
  const std::string name = FieldName(field);
  return Grey16Png(
      width, height, pixels,
      {{"Title", "Vorlune " + std::to_string(seed) + ": " + name},
       {"Vorlune seed", std::to_string(seed)},
       {"Vorlune field", name},
       {"Vorlune least", std::to_string(range.Least)},
       {"Vorlune greatest", std::to_string(range.Greatest)},
       {"Vorlune mapping",
        stretch ? "grey = (value - least) * 65535 / (greatest - least), "
                  "rounded down"
                : "grey = value + 32768"},
       {"Vorlune scale", std::to_string(scale)}});
}
