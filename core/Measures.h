#pragma once

#include <span>

#include "core/GenMap.h"
#include "core/Shape.h"

// What a search bounds and a stats row reports, named once: the count of
// each terrain class (0 ... 5, by TerrainClass), then the measures of the
// land's shape (TShape).
enum TMeasure : int {
  msIslands = TerrainClassCount,
  msLargestLand,
  msLakes,
  msCoast,
};
constexpr int MeasureCount = TerrainClassCount + 4;
constexpr const char* MeasureNames[MeasureCount] = {
    "sea",    "plain",   "forest",       "mountain", "ice",
    "desert", "islands", "largest_land", "lakes",    "coast"};
// The classes' names alone, the first of MeasureNames.
constexpr std::span<const char* const, TerrainClassCount> TerrainClassNames{
    MeasureNames, TerrainClassCount};

// The part of ShapeOf that gives a shape measure (msIslands ... msCoast).
constexpr unsigned ShapePartOf(int measure) {
  return measure == msLakes ? spSea : measure == msCoast ? spCoast : spLand;
}

// The value of a shape measure (msIslands ... msCoast).
constexpr int MeasureOf(const TShape& shape, int measure) {
  switch (measure) {
    case msIslands:
      return shape.Islands;
    case msLargestLand:
      return shape.LargestLand;
    case msLakes:
      return shape.Lakes;
    default:
      return shape.Coast;
  }
}
