#include "cli/StatsFormat.h"

#include <charconv>
#include <cstdio>

std::string StatsHeader(TOutputFormat format, bool shape, bool distance) {
  if (format == TOutputFormat::Json) return {};
  std::string header = "seed";
  for (const char* name : TerrainClassNames) header += std::string(",") + name;
  header += ",checksum";
  if (shape)
    for (int m = msIslands; m < MeasureCount; ++m)
      header += std::string(",") + MeasureNames[m];
  return header + (distance ? ",distance" : "") + "\n";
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
  if (stats.Shape)
    for (int m = msIslands; m < MeasureCount; ++m)
      at += std::snprintf(row + at, sizeof row - static_cast<size_t>(at),
                          json ? ",\"%s\":%d" : ",%s%d",
                          json ? MeasureNames[m] : "",
                          MeasureOf(*stats.Shape, m));
  if (stats.Distance)
    at += std::snprintf(row + at, sizeof row - static_cast<size_t>(at),
                        json ? ",\"distance\":%d" : ",%d", *stats.Distance);
  return std::string(row, static_cast<size_t>(at)) + (json ? "}\n" : "\n");
}

std::optional<TRowRank> RankOfRow(std::string_view row, TOutputFormat format) {
  const bool json = format == TOutputFormat::Json;
  const std::string_view start = json ? "{\"seed\":" : "";
  const std::string_view end = json ? "}\n" : "\n";
  if (row.size() < start.size() + end.size() ||
      row.substr(0, start.size()) != start ||
      row.substr(row.size() - end.size()) != end)
    return std::nullopt;
  row = row.substr(start.size(), row.size() - start.size() - end.size());
  const size_t last = row.find_last_of(json ? ':' : ',');
  if (last == std::string_view::npos) return std::nullopt;
  TRowRank rank;
  const char* seedEnd = row.data() + std::min(row.find(','), row.size());
  const auto [a, e1] = std::from_chars(row.data(), seedEnd, rank.Seed);
  const auto [b, e2] = std::from_chars(row.data() + last + 1,
                                       row.data() + row.size(), rank.Distance);
  if (e1 != std::errc() || a != seedEnd || e2 != std::errc() ||
      b != row.data() + row.size() || rank.Distance < 0)
    return std::nullopt;
  return rank;
}

std::optional<std::string> ForEachRankedRow(
    std::string_view rows, TOutputFormat format,
    const std::function<void(const TRowRank&, std::string_view)>& take) {
  for (size_t at = 0; at < rows.size();) {
    const size_t end = std::min(rows.find('\n', at), rows.size() - 1) + 1;
    const std::string_view row = rows.substr(at, end - at);
    const auto rank = RankOfRow(row, format);
    if (!rank) return std::string(row);
    take(*rank, row);
    at = end;
  }
  return std::nullopt;
}
