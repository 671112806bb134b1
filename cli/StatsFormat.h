#pragma once

#include <string>

#include "core/MapStats.h"

enum class TOutputFormat { Csv, Json };

// The header line (empty for JSON lines) and one row, each with its "\n";
// with `shape`, and a row whose stats carry a shape, four more columns:
// islands, largest_land, lakes, coast; then, with `distance`, the distance
// to a sketch.
std::string StatsHeader(TOutputFormat format, bool shape = false,
                        bool distance = false);
std::string StatsRow(const TMapStats& stats, TOutputFormat format);
