/*
 * Parses bounds on measures and stores them in a search filter. A text is cut at its first '=' and
 * then at '@', the name becomes an index into MeasureNames, the region is read if there is one,
 * and the result goes to the AddBound that takes values. That one alone decides where in the
 * filter a bound is kept.
 */
#include "search/Bounds.h"

#include <climits>
#include <string>
#include <vector>

#include "core/SeedText.h"
#include "io/Quoted.h"
#include "search/SearchError.h"

namespace {

// "A..B" of cells within 0 ... limit - 1, A <= B.
bool CellSpan(std::string_view text, int limit, int& a, int& b) {
  // With limit 96, "3..5" gives 3 and 5, while "5..3" and "90..96" give false. The outputs are
  // written on success only, and the casts fit because both numbers are below limit.
  const size_t dots = text.find("..");
  if (dots == std::string_view::npos) return false;
  const auto first = ParseCount(text.substr(0, dots));
  const auto last = ParseCount(text.substr(dots + 2));
  if (!first || !last || *first > *last || *last >= limit) return false;
  a = static_cast<int>(*first);
  b = static_cast<int>(*last);
  return true;
}

}  // namespace

std::optional<int> MeasureNamed(std::string_view name) {
  for (int m = 0; m < MeasureCount; ++m)
    if (name == MeasureNames[m]) return m;
  return std::nullopt;
}

std::optional<TRegion> RegionOf(std::string_view text) {
  TRegion r;
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos ||
      !CellSpan(text.substr(0, comma), MapWidth, r.X0, r.X1) ||
      !CellSpan(text.substr(comma + 1), MapHeight, r.Y0, r.Y1))
    return std::nullopt;
  return r;
}

TRegion ParseRegion(std::string_view text) {
  const std::optional<TRegion> r = RegionOf(text);
  if (!r)
    throw TSearchError(TSearchError::BadRegion, "", std::string(text),
                       "the region " + Quoted(text) +
                           " is not X0..X1,Y0..Y1 with 0 <= X0 <= X1 <= 95 "
                           "and 0 <= Y0 <= Y1 <= 63 (cells, both ends "
                           "included)");
  return *r;
}

void AddBound(TBoundSide side, int measure, const TRegion& region, int n,
              TSearchFilter& filter) {
  // A class count over the whole map has one slot a side, so a later bound replaces an earlier
  // one: desert=100 and then desert=150 as minimums leave 150. Other bounds are appended, and all
  // of them stay.
  if (measure < TerrainClassCount && region.Whole()) {
    (side == TBoundSide::Min ? filter.Min : filter.Max)[measure] = n;
    return;
  }
  // The side not given keeps its widest value, 0 or INT_MAX.
  TBound bound{measure, region, 0, INT_MAX};
  (side == TBoundSide::Min ? bound.Min : bound.Max) = n;
  filter.Bounds.push_back(bound);
}

void AddBound(TBoundSide side, std::string_view text, TSearchFilter& filter) {
  const std::string field = side == TBoundSide::Min ? "min" : "max";
  const size_t equals = text.find('=');
  // Without '=' this is the whole text, since substr stops at the end; the name before a missing
  // '@' works the same way.
  const std::string_view what = text.substr(0, equals);
  const size_t at = what.find('@');
  const auto measure = MeasureNamed(what.substr(0, at));
  const auto count = equals == std::string_view::npos
                         ? std::nullopt
                         : ParseCount(text.substr(equals + 1));
  if (!measure || !count || *count > kMaxBound) {
    std::string names;
    std::vector<std::string> all;
    for (int m = 0; m < MeasureCount; ++m) {
      names += (m > 0 ? ", " : "") + std::string(MeasureNames[m]);
      all.emplace_back(MeasureNames[m]);
    }
    // A comparison where the '=' belongs ("desert>3") is a bound written
    // another way, not a measure misspelt.
    const size_t compared = what.find_first_of("<>!");
    const auto meant = measure || compared != std::string_view::npos
                           ? std::nullopt
                           : NearestWord(what.substr(0, at), all);
    throw TSearchError(
        TSearchError::BadBound, field, std::string(text),
        "takes NAME=N or NAME@X0..X1,Y0..Y1=N, with NAME one of " + names +
            " and N a count from 0, not " + Quoted(text) +
            (meant ? "; did you mean '" + *meant + "'?"
             : compared != std::string_view::npos
                 ? " (a bound is written NAME=N, such as desert=3: at least 3 "
                   "as a minimum, at most 3 as a maximum)"
                 : ""));
  }
  TRegion region;
  if (at != std::string_view::npos) {
    try {
      region = ParseRegion(what.substr(at + 1));
    } catch (const TSearchError& e) {
      // Thrown anew so that the error names the side and quotes the whole bound, not just its
      // region.
      throw TSearchError(TSearchError::BadRegion, field, std::string(text),
                         Quoted(text) + ": " + e.what());
    }
  }
  // The cast fits: the count was held to kMaxBound above.
  AddBound(side, *measure, region, static_cast<int>(*count), filter);
}
