/*
 * Answers by position for either every seed or a stored list. The full range is worked out by
 * arithmetic and stores nothing.
 */
#include "atlas/WorldList.h"

#include <algorithm>
#include <climits>

TWorldList TWorldList::All() {
  TWorldList list;
  list.all_ = true;
  return list;
}

// Distances that do not match the seeds in number are dropped, so the rest can index both by one
// position.
TWorldList TWorldList::Of(std::vector<int32_t> seeds,
                          std::vector<int> distances) {
  TWorldList list;
  list.seeds_ = std::move(seeds);
  if (distances.size() == list.seeds_.size())
    list.distances_ = std::move(distances);
  return list;
}

int64_t TWorldList::Count() const {
  return all_ ? int64_t{1} << 32 : static_cast<int64_t>(seeds_.size());
}

// In the full range, position 0 is seed -2147483648 and position 2^31 is seed 0.
int32_t TWorldList::SeedAt(int64_t position) const {
  return all_ ? static_cast<int32_t>(position + INT32_MIN)
              : seeds_[static_cast<size_t>(position)];
}

std::optional<int> TWorldList::DistanceAt(int64_t position) const {
  if (distances_.empty()) return std::nullopt;
  return distances_[static_cast<size_t>(position)];
}

// Arithmetic for the full range, a linear search for a list.
std::optional<int64_t> TWorldList::PositionOf(int32_t seed) const {
  if (all_) return int64_t{seed} - INT32_MIN;
  const auto at = std::find(seeds_.begin(), seeds_.end(), seed);
  if (at == seeds_.end()) return std::nullopt;
  return at - seeds_.begin();
}

// Reads the stored seeds, so it needs a list, not All().
TWorldList TWorldList::Picked(const std::vector<uint32_t>& positions) const {
  TWorldList list;
  for (const uint32_t p : positions) {
    list.seeds_.push_back(seeds_[p]);
    if (!distances_.empty()) list.distances_.push_back(distances_[p]);
  }
  return list;
}
