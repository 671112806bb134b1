/*
 * Boils a classified map down to one row of numbers and reads that row back by column or by
 * measure. MapStatsOf fills the class counts and the checksum from Terrain alone and leaves the
 * optional fields empty. StatsColumns decides which columns a row has and in what order, and
 * ColumnValue looks up each one.
 */
#include "core/MapStats.h"

#include "core/Crc32.h"
#include "core/FastPath.h"

uint32_t TerrainChecksum(const TGenMap& map) {
  return Crc32(&map.Terrain[0][0], sizeof map.Terrain);
}

int TerrainCount(const TGenMap& map, TerrainClass c) {
  // Byte counters, one per lane of 32 cells: 192 rows of 32 cells never
  // overflow them, and the compiler adds a whole row at a time.
  constexpr int kLanes = 32;
  static_assert(MapWidth * MapHeight / kLanes < 256);
  const uint8_t* cells = &map.Terrain[0][0];
  uint8_t lanes[kLanes] = {};
  for (int row = 0; row < MapWidth * MapHeight / kLanes; ++row)
    for (int j = 0; j < kLanes; ++j)
      lanes[j] =
          static_cast<uint8_t>(lanes[j] + (cells[row * kLanes + j] == c));
  // Added up in an int, since one class can fill all 6144 cells, far more than a byte holds.
  int n = 0;
  for (uint8_t lane : lanes) n += lane;
  return n;
}

std::array<int, TerrainClassCount> TerrainCounts(const TGenMap& map) {
  // Without a fast path the map is read six times, once for each class.
  if (const TFastPath* fast = FastPath()) return fast->TerrainCounts(map);
  std::array<int, TerrainClassCount> counts{};
  for (int c = 0; c < TerrainClassCount; ++c)
    counts[c] = TerrainCount(map, static_cast<TerrainClass>(c));
  return counts;
}

// The seed is only recorded, not checked against the map.
TMapStats MapStatsOf(const TGenMap& map, int32_t seed) {
  TMapStats stats;
  stats.Seed = seed;
  stats.Counts = TerrainCounts(map);
  stats.Checksum = TerrainChecksum(map);
  return stats;
}

// With no options this gives 8 columns; shape adds 11 more, measures 6 to 16.
std::vector<TStatsColumn> StatsColumns(bool shape, bool distance,
                                       TRankColumn rank) {
  std::vector<TStatsColumn> columns = {{"seed", TStatsColumn::Seed}};
  for (int c = 0; c < TerrainClassCount; ++c)
    columns.push_back({MeasureNames[c], TStatsColumn::Count, c});
  columns.push_back({"checksum", TStatsColumn::Checksum});
  if (shape)
    for (int m = msIslands; m < MeasureCount; ++m)
      columns.push_back({MeasureNames[m], TStatsColumn::Shape, m});
  if (distance) columns.push_back({"distance", TStatsColumn::Distance});
  if (rank == TRankColumn::Score)
    columns.push_back({"score", TStatsColumn::Score});
  if (rank == TRankColumn::Rarity)
    columns.push_back({"rarity_worlds", TStatsColumn::RarityWorlds});
  return columns;
}

std::optional<int64_t> ColumnValue(const TMapStats& stats,
                                   const TStatsColumn& column) {
  switch (column.Kind) {
    case TStatsColumn::Seed:
      return stats.Seed;
    case TStatsColumn::Count:
      return stats.Counts[static_cast<size_t>(column.Measure)];
    case TStatsColumn::Checksum:
      // Widened from unsigned 32 bits, so it never turns negative.
      return stats.Checksum;
    case TStatsColumn::Shape:
      if (!stats.Shape) return std::nullopt;
      return MeasureOf(*stats.Shape, column.Measure);
    case TStatsColumn::Distance:
      // An empty optional stays empty through the conversion to int64_t, so no check is needed as
      // for Shape.
      return stats.Distance;
    case TStatsColumn::Score:
      return stats.Score;
    case TStatsColumn::RarityWorlds:
      return stats.RarityWorlds;
  }
  return std::nullopt;
}

// Unlike ColumnValue, throws std::bad_optional_access when a shape measure is asked of stats
// without a shape.
int MeasureValue(const TMapStats& stats, int measure) {
  return measure < TerrainClassCount ? stats.Counts[measure]
                                     : MeasureOf(stats.Shape.value(), measure);
}
