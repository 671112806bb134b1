#pragma once

#include <optional>
#include <string_view>

#include "core/SeedSearch.h"

// Bounds of a search: on a class count or a shape measure, over the whole
// map or a region of it, from text ("NAME=N", "NAME@X0..X1,Y0..Y1=N", as
// `find --min` and `--max` take them) or from values (as the Atlas's panel
// holds them). Mistakes are TSearchErrors saying what is wrong.
enum class TBoundSide { Min, Max };

// The measure of that name (MeasureNames), or nothing.
std::optional<int> MeasureNamed(std::string_view name);

// "X0..X1,Y0..Y1", cells with both ends included: RegionOf gives nothing
// for any other text, ParseRegion throws a TSearchError that says so.
std::optional<TRegion> RegionOf(std::string_view text);
TRegion ParseRegion(std::string_view text);

// At least (Min) or at most (Max) n of the measure within the region.
void AddBound(TBoundSide side, int measure, const TRegion& region, int n,
              TSearchFilter& filter);
// The same from "NAME=N" or "NAME@X0..X1,Y0..Y1=N".
void AddBound(TBoundSide side, std::string_view text, TSearchFilter& filter);

// The most a bound may say: no measure of a map comes near it.
constexpr int kMaxBound = 1'000'000;
