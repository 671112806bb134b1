#pragma once

#include <cstdint>

#include "core/GenMap.h"

// A wished-for map, cell by cell: a terrain class, "any land" (any class
// but sea) or "don't care". The distance of a map to it is the number of
// cells whose class the sketch does not accept.
struct TSketch {
  static constexpr uint8_t AnyLand = 0xFE, DontCare = 0xFF;
  uint8_t Cell[MapWidth][MapHeight];

  // Every cell the map's own class: the sketch of `--like SEED`.
  static TSketch OfMap(const TGenMap& map);

  uint32_t Checksum() const;  // CRC-32 of Cell in storage order
};

// The distance of a classified map.
int SketchDistance(const TSketch& sketch, const TGenMap& map);

// The cells whose sea or land the sketch refuses, from the height field
// alone: a lower bound of the distance, and the distance itself for a
// sketch of sea and land only.
int SeaLandDistance(const TSketch& sketch, const TGenMap& map);
