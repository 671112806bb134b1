#include "core/MapStats.h"

#include "core/Clones.h"
#include "core/Crc32.h"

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
  int n = 0;
  for (uint8_t lane : lanes) n += lane;
  return n;
}

#ifdef VORLUNE_HAS_CLONES
#include <immintrin.h>

namespace {
// With AVX-512: a column of 64 cells a register, read once for every
// class, each class's count a register of byte counters (a match is -1, so
// it is subtracted; 96 columns never overflow a byte), summed at the end.
__attribute__((target("arch=x86-64-v4"))) std::array<int, TerrainClassCount>
CountAllOnV4(const TGenMap& map) {
  static_assert(MapHeight == 64 && MapWidth < 256);
  __m512i counters[TerrainClassCount];
  for (__m512i& c : counters) c = _mm512_setzero_si512();
  for (int x = 0; x < MapWidth; ++x) {
    const __m512i column = _mm512_loadu_si512(map.Terrain[x]);
    for (int c = 0; c < TerrainClassCount; ++c)
      counters[c] = _mm512_sub_epi8(
          counters[c], _mm512_movm_epi8(_mm512_cmpeq_epi8_mask(
                           column, _mm512_set1_epi8(static_cast<char>(c)))));
  }
  std::array<int, TerrainClassCount> counts{};
  for (int c = 0; c < TerrainClassCount; ++c) {
    alignas(64) uint64_t sums[8];  // of each 8 byte counters
    _mm512_store_si512(sums,
                       _mm512_sad_epu8(counters[c], _mm512_setzero_si512()));
    for (const uint64_t sum : sums) counts[c] += static_cast<int>(sum);
  }
  return counts;
}
}  // namespace
#endif

std::array<int, TerrainClassCount> TerrainCounts(const TGenMap& map) {
#ifdef VORLUNE_HAS_CLONES
  if (ActiveClone() == TClone::Avx3 || ActiveClone() == TClone::Avx3Dl)
    return CountAllOnV4(map);
#endif
  std::array<int, TerrainClassCount> counts{};
  for (int c = 0; c < TerrainClassCount; ++c)
    counts[c] = TerrainCount(map, static_cast<TerrainClass>(c));
  return counts;
}

TMapStats MapStatsOf(const TGenMap& map, int32_t seed) {
  return {seed, TerrainCounts(map), TerrainChecksum(map), std::nullopt,
          std::nullopt};
}

std::vector<TStatsColumn> StatsColumns(bool shape, bool distance) {
  std::vector<TStatsColumn> columns = {{"seed", TStatsColumn::Seed}};
  for (int c = 0; c < TerrainClassCount; ++c)
    columns.push_back({MeasureNames[c], TStatsColumn::Count, c});
  columns.push_back({"checksum", TStatsColumn::Checksum});
  if (shape)
    for (int m = msIslands; m < MeasureCount; ++m)
      columns.push_back({MeasureNames[m], TStatsColumn::Shape, m});
  if (distance) columns.push_back({"distance", TStatsColumn::Distance});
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
      return stats.Checksum;
    case TStatsColumn::Shape:
      if (!stats.Shape) return std::nullopt;
      return MeasureOf(*stats.Shape, column.Measure);
    case TStatsColumn::Distance:
      return stats.Distance;
  }
  return std::nullopt;
}

int MeasureValue(const TMapStats& stats, int measure) {
  return measure < TerrainClassCount ? stats.Counts[measure]
                                     : MeasureOf(stats.Shape.value(), measure);
}
