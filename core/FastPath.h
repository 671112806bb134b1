#pragma once

// The generator's fast path, written once over Highway and compiled for
// every vector clone (Clones.h): the heights' 300 pyramids and the
// aridity's 400, their fields, the counts a search asks of them, the first
// pass of the classification and the work on a map's cells after it.
// docs/performance.md gives the figures; the plain reading of the same sums is
// core/PyramidSum.h, and the rules cell by cell reference/PlainRules.cpp, which
// the tests hold this to.
//
// A column is 64 rows of 16-bit lanes: one register on AVX-512, two on
// AVX2, four on SSE4, NEON and WebAssembly. The heights are recorded as
// TPyramidSum records them: along a row a pyramid is a trapezoid, so its
// second difference in x is zero but for +amount on the two sides of its
// square (one column left of it and one past its right) and -amount on the
// two diagonals through the cell right of its centre. Worked on a grid of
// 6 x 4 for a pyramid of radius 2 and amount 1 centred on (2, 1), rows
// down, columns across ("=" is -2, where both diagonals cross):
//
//   the field       its second difference    recorded as
//                   along each row
//   . 1 1 1 . .     . + - . - +              the sides: + in columns 1
//   . 1 2 1 . .     . + . = . +              and 5, rows 0-2; the ends of
//   . 1 1 1 . .     . + - . - +              the diagonals: - at (2, 0)
//   . . . . . .     . . . . . .              going down-right, - at (2, 2)
//                                            going up-right, + at (5, 3)
//                                            where the first ends (the
//                                            second ends off the grid)
//
// Sides are runs down a column; each diagonal is its two ends. One sweep,
// column by column, restores the field: it carries the two diagonals'
// running values in registers, moving them one row (down, up) a column and
// adding the column's ends, adds the sides, and sums twice along x (the
// second difference becomes the slope of each row, the slope the field).
// Every sum wraps modulo 2^16, and no cell of a field leaves the 16-bit
// range, so the wrapping sums are exact (Stamping.cpp checks the budget).
//
// The aridity's belts reach only rows 0-7, 22-29, 43-50 and 56-63, so its
// stamps (radius 3) are added directly, 8 rows a column, to a compact
// column of the four belts' windows side by side (32 lanes); the sweep
// spreads each window onto its rows and, with the heights set, compares
// both fields into the ice and desert cells and the first pass.
//
// The first pass is what the classification's lanes start from
// (Classify.cpp): 32 maps at once, a map to a lane of a vector, each map's
// draw cells as bit streams in the order of its draws, the draws of all
// lanes stepped together; their outcomes come back as masks by columns,
// which FastMaps.cpp writes back into the maps' classes.
//
// Each fast function, the plain rule it must equal and the test that holds
// it to it (tests/genmap_test.cpp):
// - SetHeights, CountSea: the heights and their sea count as the plain
//   rules make them; GenMap.GenerateAnewEqualsThePlainRulesOnAnyMap.
// - CountFields: the counts of SetHeights and SetAridities; the same test.
// - SetAridities: the plain aridity and its ice and desert cells; the same
//   test, and GenMap.GenerateEqualsThePlainRules for the whole map.
// - MarkColumn, the first pass: MarkCodes (Classify.cpp);
//   GenMap.GenerateManyEqualsThePlainRules.
// - DrawPhase: phase_draws::DrawAll; GenMap.PhaseDrawsAreThePlainOnes.
//
// Each is run under every clone the processor has (UnderEachClone in
// tests/genmap_test.cpp), and the clones it lacks are named there.

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/Clones.h"
#include "core/GenMap.h"
#include "core/PhaseDraws.h"

// The fast path's entry points for one clone: the heights (FastHeights.cpp),
// the aridity (FastAridity.cpp) and the work on a map's cells around the
// classification (FastMaps.cpp). Each equals its portable form bit for
// bit: Stamping.cpp (TPyramidSum), Classify.cpp, MapStats.cpp, Shape.cpp.
struct TFastPath {
  // TGenMap::SetHeights: writes Height, returns the sea cells.
  int (*SetHeights)(TGenMap& map, int32_t seed);
  // Its sea count alone, writing no field.
  int (*CountSea)(TGenMap& map, int32_t seed);
  // SetHeights and SetAridities' counts together, writing no field.
  TGenMap::TFieldCounts (*CountFields)(TGenMap& map, int32_t seed);
  // TGenMap::SetAridities, the heights set: writes Aridity, and counts the
  // ice and desert cells (`dry`) and makes the first pass (`pass`) when
  // asked.
  void (*SetAridities)(TGenMap& map, TGenMap::TDryCells* dry, TFirstPass* pass);
  // phase_draws::DrawAll, many draws at a time.
  uint32_t (*DrawAll)(uint32_t state, const phase_draws::TSpans& spans,
                      uint32_t (&draws)[phase_draws::kPhaseDraws]);

  // The last step of the classification in lanes: each draw cell of the
  // map's first pass given its class from whether its first draw passed
  // and whether its second would, by columns (bit y of passed[x * stride]
  // and second[x * stride]: row y of column x).
  void (*WriteBack)(TGenMap& map, const uint64_t* passed,
                    const uint64_t* second, size_t stride);
  // TerrainCounts, SeaMaskOfTerrain and SeaMaskOfHeights.
  std::array<int, TerrainClassCount> (*TerrainCounts)(const TGenMap& map);
  void (*SeaMaskOfTerrain)(const TGenMap& map, uint64_t (&isSea)[MapWidth]);
  void (*SeaMaskOfHeights)(const TGenMap& map, uint64_t (&isSea)[MapWidth]);

  const char* Target;  // Highway's name of its instruction set
};

// The fast path compiled for `clone`; null for the baseline, which takes the
// portable forms.
const TFastPath* FastPathOf(TClone clone);

// The fast path of the active clone, or null.
inline const TFastPath* FastPath() { return FastPathOf(ActiveClone()); }
