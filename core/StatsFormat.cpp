/*
 * Writes the statistics of maps as CSV or JSON lines, and reads the seed and one ranking value
 * back from such a line. The header and the rows take their columns from StatsColumns, so names
 * and values keep one order. Reading goes by a column's position alone, and a line without the
 * start and end that the writer gives it is refused.
 */
#include "core/StatsFormat.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <stdexcept>

std::string StatsHeader(TOutputFormat format, bool shape, bool distance,
                        TRankColumn rank) {
  if (format == TOutputFormat::Json) return {};
  std::string header;
  for (const TStatsColumn& column : StatsColumns(shape, distance, rank)) {
    if (!header.empty()) header += ',';
    header += column.Name;
  }
  return header + "\n";
}

std::string StatsRow(const TMapStats& stats, TOutputFormat format) {
  // The columns this row has: the shape, the distance, the score and the
  // rarity when it carries them.
  static const std::vector<TStatsColumn> kAll = [] {
    // StatsColumns takes one rank column at a time, so the rarity comes from the end of a second
    // list.
    std::vector<TStatsColumn> all =
        StatsColumns(true, true, TRankColumn::Score);
    all.push_back(StatsColumns(false, false, TRankColumn::Rarity).back());
    return all;
  }();
  const bool json = format == TOutputFormat::Json;
  // Every column's name and an 11-character value, with their quotes,
  // colon and comma, fit.
  char row[1024];
  char* at = row;
  const auto put = [&](std::string_view text) {
    if (text.size() > static_cast<size_t>(row + sizeof row - at))
      throw std::length_error("a stats row longer than its buffer");
    at = std::copy(text.begin(), text.end(), at);
  };
  put(json ? "{" : "");
  for (const TStatsColumn& column : kAll) {
    const std::optional<int64_t> value = ColumnValue(stats, column);
    if (!value) continue;
    // The comma waits until the value is known to exist, so a skipped column leaves no empty
    // field.
    if (column.Kind != TStatsColumn::Seed) put(",");
    if (json) {
      put("\"");
      put(column.Name);
      put("\":");
    }
    if (column.Kind == TStatsColumn::Checksum) {
      char hex[9];
      std::snprintf(hex, sizeof hex, "%08x", static_cast<uint32_t>(*value));
      put(json ? "\"" : "");
      put(hex);
      put(json ? "\"" : "");
    } else {
      // An int64_t takes at most 20 characters. to_chars adds no terminating zero, so the length
      // comes from its end pointer.
      char number[24];
      const char* end =
          std::to_chars(number, number + sizeof number, *value).ptr;
      put(std::string_view(number, static_cast<size_t>(end - number)));
    }
  }
  put(json ? "}\n" : "\n");
  return std::string(row, at);
}

std::optional<TRowRank> RankOfRow(std::string_view row, TOutputFormat format,
                                  int column) {
  const bool json = format == TOutputFormat::Json;
  const std::string_view start = json ? "{\"seed\":" : "";
  const std::string_view end = json ? "}\n" : "\n";
  if (row.size() < start.size() + end.size() ||
      row.substr(0, start.size()) != start ||
      row.substr(row.size() - end.size()) != end)
    return std::nullopt;
  row = row.substr(start.size(), row.size() - start.size() - end.size());
  // The fields, split at commas (no field holds one); in JSON the value
  // follows the name's colon.
  std::string_view seed, value;
  int index = 0;
  // The bound is <= so that an empty last field still counts. In "7,40,3" the fields start at 0, 2
  // and 5, and index ends at 3.
  for (size_t at = 0; at <= row.size(); ++index) {
    const size_t comma = std::min(row.find(',', at), row.size());
    std::string_view field = row.substr(at, comma - at);
    if (json && index > 0) field = field.substr(field.find(':') + 1);
    if (index == 0) seed = field;
    if (index == column || column < 0) value = field;
    at = comma + 1;
  }
  TRowRank rank;
  const auto number = [](std::string_view text, auto& n) {
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), n);
    return error == std::errc() && end == text.data() + text.size();
  };
  // A seed alone leaves nothing to rank by. A column past the end leaves value empty, which fails
  // to parse, as do trailing text and a number out of range.
  if (index <= 1 || !number(seed, rank.Seed) || !number(value, rank.Value))
    return std::nullopt;
  return rank;
}

// Check for -1 before passing the result on: RankOfRow takes a negative column as the last one.
int ColumnOfMeasure(int measure) {
  const std::vector<TStatsColumn> all = StatsColumns(true);
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].Measure == measure) return static_cast<int>(i);
  return -1;
}

std::optional<std::string> ForEachRankedRow(
    std::string_view rows, TOutputFormat format, int column,
    const std::function<void(const TRowRank&, std::string_view)>& take) {
  for (size_t at = 0; at < rows.size();) {
    // Without a final newline the end is rows.size(), and RankOfRow then refuses the unfinished
    // line. Rows before it have already gone to take.
    const size_t end = std::min(rows.find('\n', at), rows.size() - 1) + 1;
    const std::string_view row = rows.substr(at, end - at);
    const auto rank = RankOfRow(row, format, column);
    if (!rank) return std::string(row);
    take(*rank, row);
    at = end;
  }
  return std::nullopt;
}
