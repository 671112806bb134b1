#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/GenMap.h"
#include "core/MapStats.h"

// What a searched map must satisfy: class counts within bounds and, with a
// likeness, at most Within cells different from the map of LikeSeed.
struct TSearchFilter {
  std::array<int, TerrainClassCount> Min{};
  std::array<int, TerrainClassCount> Max{6144, 6144, 6144, 6144, 6144, 6144};
  std::optional<int32_t> LikeSeed;
  int Within = 0;
};

// Decides seeds against a filter, generating no more of each map than the
// decision needs: the sea count follows from the height field alone, the ice
// and desert counts from the two fields, so filters on them reject before
// the classification draws (and sea alone before the aridity stamps).
class TSeedMatcher {
 public:
  explicit TSeedMatcher(const TSearchFilter& filter);

  // The stats of the seed's map when it passes, nothing otherwise.
  std::optional<TMapStats> Match(int32_t seed);

 private:
  bool SeaDecides() const;
  bool FieldsDecide() const;

  TSearchFilter filter_;
  std::unique_ptr<TGenMap> map_;
  std::unique_ptr<TGenMap> like_;  // the map of LikeSeed
  bool checkSea_, checkFields_;
};
