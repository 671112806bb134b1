#include "cli/StatsFormat.h"

#include <cstdio>

std::string StatsHeader(TOutputFormat format, bool shape, bool distance) {
  if (format == TOutputFormat::Json) return {};
  std::string header = "seed";
  for (const char* name : TerrainClassNames) header += std::string(",") + name;
  return header + ",checksum" +
         (shape ? ",islands,largest_land,lakes,coast" : "") +
         (distance ? ",distance" : "") + "\n";
}

std::string StatsRow(const TMapStats& stats, TOutputFormat format) {
  const auto& n = stats.Counts;
  const bool json = format == TOutputFormat::Json;
  char row[256];
  int at = json ? std::snprintf(row, sizeof row,
                                "{\"seed\":%d,\"sea\":%d,\"plain\":%d,"
                                "\"forest\":%d,\"mountain\":%d,\"ice\":%d,"
                                "\"desert\":%d,\"checksum\":\"%08x\"",
                                stats.Seed, n[0], n[1], n[2], n[3], n[4], n[5],
                                stats.Checksum)
                : std::snprintf(row, sizeof row, "%d,%d,%d,%d,%d,%d,%d,%08x",
                                stats.Seed, n[0], n[1], n[2], n[3], n[4], n[5],
                                stats.Checksum);
  if (stats.Shape) {
    const TShape& s = *stats.Shape;
    at += std::snprintf(row + at, sizeof row - static_cast<size_t>(at),
                        json ? ",\"islands\":%d,\"largest_land\":%d,"
                               "\"lakes\":%d,\"coast\":%d"
                             : ",%d,%d,%d,%d",
                        s.Islands, s.LargestLand, s.Lakes, s.Coast);
  }
  if (stats.Distance)
    at += std::snprintf(row + at, sizeof row - static_cast<size_t>(at),
                        json ? ",\"distance\":%d" : ",%d", *stats.Distance);
  return std::string(row, static_cast<size_t>(at)) + (json ? "}\n" : "\n");
}
