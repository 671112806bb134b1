#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/MapStats.h"

enum class TOutputFormat { Csv, Json };

// The rows of `vorlune-cli stats` and `find`, as the tool prints them and
// the Atlas saves its finds: the header line (empty for JSON lines) and one
// row, each with its "\n";
// with `shape`, and a row whose stats carry a shape, four more columns:
// islands, largest_land, lakes, coast; then, with `distance`, the distance
// to a sketch.
std::string StatsHeader(TOutputFormat format, bool shape = false,
                        bool distance = false,
                        TRankColumn rank = TRankColumn::None);
std::string StatsRow(const TMapStats& stats, TOutputFormat format);

// The seed and the value a row is ranked by, as StatsRow writes it: the
// column of that index (from 0), or with -1 the last one (the distance,
// the score or the rarity); nothing for any other text.
struct TRowRank {
  int32_t Seed = 0;
  int64_t Value = 0;
};
std::optional<TRowRank> RankOfRow(std::string_view row, TOutputFormat format,
                                  int column = -1);

// The index of a measure's column in a row (TMeasure; a shape measure's
// only in rows with the shape).
int ColumnOfMeasure(int measure);

// Hands each row of `rows` to `take`, in order, with its rank by the
// column; the first line that is no such row, if any, ends it and is
// returned.
std::optional<std::string> ForEachRankedRow(
    std::string_view rows, TOutputFormat format, int column,
    const std::function<void(const TRowRank&, std::string_view)>& take);
