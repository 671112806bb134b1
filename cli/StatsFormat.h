#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/MapStats.h"

enum class TOutputFormat { Csv, Json };

// The header line (empty for JSON lines) and one row, each with its "\n";
// with `shape`, and a row whose stats carry a shape, four more columns:
// islands, largest_land, lakes, coast; then, with `distance`, the distance
// to a sketch.
std::string StatsHeader(TOutputFormat format, bool shape = false,
                        bool distance = false);
std::string StatsRow(const TMapStats& stats, TOutputFormat format);

// The seed and the distance (its last column) of a row with a distance
// column, as StatsRow writes it; nothing for any other text.
struct TRowRank {
  int32_t Seed = 0;
  int Distance = 0;
};
std::optional<TRowRank> RankOfRow(std::string_view row, TOutputFormat format);

// Hands each row of `rows` (lines with a distance column) to `take`, in
// order; the first line that is no such row, if any, ends it and is
// returned.
std::optional<std::string> ForEachRankedRow(
    std::string_view rows, TOutputFormat format,
    const std::function<void(const TRowRank&, std::string_view)>& take);
