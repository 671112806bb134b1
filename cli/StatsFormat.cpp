#include "cli/StatsFormat.h"

#include <cstdio>

std::string StatsHeader(TOutputFormat format) {
  if (format == TOutputFormat::Json) return {};
  std::string header = "seed";
  for (const char* name : TerrainClassNames) header += std::string(",") + name;
  return header + ",checksum\n";
}

std::string StatsRow(const TMapStats& stats, TOutputFormat format) {
  const auto& n = stats.Counts;
  char row[256];
  if (format == TOutputFormat::Json)
    std::snprintf(row, sizeof row,
                  "{\"seed\":%d,\"sea\":%d,\"plain\":%d,\"forest\":%d,"
                  "\"mountain\":%d,\"ice\":%d,\"desert\":%d,"
                  "\"checksum\":\"%08x\"}\n",
                  stats.Seed, n[0], n[1], n[2], n[3], n[4], n[5],
                  stats.Checksum);
  else
    std::snprintf(row, sizeof row, "%d,%d,%d,%d,%d,%d,%d,%08x\n", stats.Seed,
                  n[0], n[1], n[2], n[3], n[4], n[5], stats.Checksum);
  return row;
}
