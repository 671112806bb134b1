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
  msLargestX,
  msLargestY,
  msLargestX0,
  msLargestX1,
  msLargestY0,
  msLargestY1,
  msContinents,
};
constexpr int MeasureCount = msContinents + 1;
constexpr const char* MeasureNames[MeasureCount] = {"sea",
                                                    "plain",
                                                    "forest",
                                                    "mountain",
                                                    "ice",
                                                    "desert",
                                                    "islands",
                                                    "largest_land",
                                                    "lakes",
                                                    "coast",
                                                    "largest_land_x",
                                                    "largest_land_y",
                                                    "largest_land_x0",
                                                    "largest_land_x1",
                                                    "largest_land_y0",
                                                    "largest_land_y1",
                                                    "continents"};
// The classes' names alone, the first of MeasureNames.
constexpr std::span<const char* const, TerrainClassCount> TerrainClassNames{
    MeasureNames, TerrainClassCount};

// The part of ShapeOf that gives a shape measure (msIslands on).
constexpr unsigned ShapePartOf(int measure) {
  if (measure >= msLargestX) return spPlace;
  return measure == msLakes ? spSea : measure == msCoast ? spCoast : spLand;
}

// The value of a shape measure (msIslands on).
constexpr int MeasureOf(const TShape& shape, int measure) {
  switch (measure) {
    case msIslands:
      return shape.Islands;
    case msLargestLand:
      return shape.LargestLand;
    case msLakes:
      return shape.Lakes;
    case msCoast:
      return shape.Coast;
    case msLargestX:
      return shape.LargestX;
    case msLargestY:
      return shape.LargestY;
    case msLargestX0:
      return shape.LargestX0;
    case msLargestX1:
      return shape.LargestX1;
    case msLargestY0:
      return shape.LargestY0;
    case msLargestY1:
      return shape.LargestY1;
    default:
      return shape.Continents;
  }
}
