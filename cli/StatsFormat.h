#pragma once

#include <string>

#include "core/MapStats.h"

enum class TOutputFormat { Csv, Json };

// The header line (empty for JSON lines) and one row, each with its "\n".
std::string StatsHeader(TOutputFormat format);
std::string StatsRow(const TMapStats& stats, TOutputFormat format);
