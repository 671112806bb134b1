/*
 * Turns map statistics into lines of CSV or JSON, and reads the seed and the last column back out
 * of such lines. StatsHeader and StatsRow both take their columns from StatsColumns, which keeps
 * names and values in step. RankOfRow undoes just as much of StatsRow as a ranking needs, and
 * ForEachRankedRow applies it line by line.
 */
#include "cli/StatsFormat.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

std::string StatsHeader(TOutputFormat format, bool shape, bool distance) {
  if (format == TOutputFormat::Json) return {};
  std::string header;
  for (const TStatsColumn& column : StatsColumns(shape, distance)) {
    if (!header.empty()) header += ',';
    header += column.Name;
  }
  return header + "\n";
}

std::string StatsRow(const TMapStats& stats, TOutputFormat format) {
  // The columns this row has: the shape and the distance when it carries
  // them.
  static const std::vector<TStatsColumn> kAll = StatsColumns(true, true);
  const bool json = format == TOutputFormat::Json;
  char row[256];
  char* at = row;
  const auto put = [&](std::string_view text) {
    at = std::copy(text.begin(), text.end(), at);
  };
  put(json ? "{" : "");
  for (const TStatsColumn& column : kAll) {
    const std::optional<int64_t> value = ColumnValue(stats, column);
    if (!value) continue;
    // The seed column is taken to be the first, so it alone gets no comma before it.
    if (column.Kind != TStatsColumn::Seed) put(",");
    if (json) {
      put("\"");
      put(column.Name);
      put("\":");
    }
    if (column.Kind == TStatsColumn::Checksum) {
      char hex[9];
      // Eight digits and the NUL fill `hex`. In JSON the checksum is quoted, as hex letters or
      // leading zeros make no JSON number.
      std::snprintf(hex, sizeof hex, "%08x", static_cast<uint32_t>(*value));
      put(json ? "\"" : "");
      put(hex);
      put(json ? "\"" : "");
    } else {
      at = std::to_chars(at, row + sizeof row, *value).ptr;
    }
  }
  put(json ? "}\n" : "\n");
  return std::string(row, at);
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
  // Both numbers must fill their places to the end: 5,7 gives seed 5 and distance 7, while 5x,7
  // and 5,7x are refused.
  if (e1 != std::errc() || a != seedEnd || e2 != std::errc() ||
      b != row.data() + row.size() || rank.Distance < 0)
    return std::nullopt;
  return rank;
}

std::optional<std::string> ForEachRankedRow(
    std::string_view rows, TOutputFormat format,
    const std::function<void(const TRowRank&, std::string_view)>& take) {
  for (size_t at = 0; at < rows.size();) {
    // Without a final '\n' the minimum falls back on the last character: in "5,7\n6,8" the second
    // row ends at 7, and RankOfRow then refuses it for lack of the newline.
    const size_t end = std::min(rows.find('\n', at), rows.size() - 1) + 1;
    const std::string_view row = rows.substr(at, end - at);
    const auto rank = RankOfRow(row, format);
    if (!rank) return std::string(row);
    take(*rank, row);
    at = end;
  }
  return std::nullopt;
}
