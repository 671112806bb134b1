#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/GenMap.h"
#include "core/Measures.h"
#include "core/Shape.h"

// What `vorlune-cli stats` reports of one map.
struct TMapStats {
  int32_t Seed = 0;
  std::array<int, TerrainClassCount> Counts{};  // indexed by TerrainClass
  uint32_t Checksum = 0;        // CRC-32 of Terrain in storage order
  std::optional<TShape> Shape;  // of the whole map, when asked for
  std::optional<int> Distance;  // to the sketch of a search, when it has one
  // In a search ranked by a score, the map's score; by rarity, the worlds of
  // the census at least as extreme as this one in its rarest measure.
  std::optional<int> Score;
  std::optional<int64_t> RarityWorlds;
};

// The columns of a stats row, named and ordered once: the tool's header and
// rows, the Python module's columns and the page's detail all read them.
// seed, the six class counts, checksum; then, when asked, the shape
// measures, the distance to a sketch, and what a search ranks by when it
// is no measure: its score ("score") or its rarity ("rarity_worlds").
struct TStatsColumn {
  enum TKind { Seed, Count, Checksum, Shape, Distance, Score, RarityWorlds };
  const char* Name;
  TKind Kind;
  int Measure = -1;  // a Count's class or a Shape's measure (TMeasure)
};
enum class TRankColumn { None, Score, Rarity };
std::vector<TStatsColumn> StatsColumns(bool shape = false,
                                       bool distance = false,
                                       TRankColumn rank = TRankColumn::None);

// The column's value in the row of `stats` (the checksum as its 32 bits);
// nothing when the stats lack it (no shape, no distance).
std::optional<int64_t> ColumnValue(const TMapStats& stats,
                                   const TStatsColumn& column);

// The value of a measure (TMeasure) in the stats; a shape measure only
// when they carry the shape.
int MeasureValue(const TMapStats& stats, int measure);

// Of the map that `map` holds right now (generated from `seed`).
TMapStats MapStatsOf(const TGenMap& map, int32_t seed);

uint32_t TerrainChecksum(const TGenMap& map);
std::array<int, TerrainClassCount> TerrainCounts(const TGenMap& map);
int TerrainCount(const TGenMap& map, TerrainClass c);
