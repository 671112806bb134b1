#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The worlds a wall shows, by position: every seed in order (-2^31 first),
// or a list of seeds (a list file, the favourites, search results), each
// with the distance to a sketch when it has one.
class TWorldList {
 public:
  static TWorldList All();
  static TWorldList Of(std::vector<int32_t> seeds,
                       std::vector<int> distances = {});

  int64_t Count() const;
  int32_t SeedAt(int64_t position) const;
  std::optional<int> DistanceAt(int64_t position) const;
  // The first position of the seed, if the list has it.
  std::optional<int64_t> PositionOf(int32_t seed) const;
  bool IsAll() const { return all_; }
  bool HasDistances() const { return !distances_.empty(); }
  const std::vector<int32_t>& Seeds() const { return seeds_; }
  // The list's worlds at these positions, in their order.
  TWorldList Picked(const std::vector<uint32_t>& positions) const;

 private:
  bool all_ = false;
  std::vector<int32_t> seeds_;
  std::vector<int> distances_;  // empty, or one per seed
};
