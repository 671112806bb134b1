#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

// The K entries nearest a sketch among those offered, ranked by distance,
// then by an order (the seed, or the position in a seed list): the same K
// whatever order they are offered in, so a search may offer them from any
// thread or shard. Any key ranks the same way: a search for the most of a
// measure offers its negation. A seed is kept once, however often it is
// offered (a list may name it twice): its map is one world.
template <class TPayload>
class TNearest {
 public:
  struct TEntry {
    int64_t Distance;
    int64_t Order;
    int32_t Seed;
    TPayload Payload;
  };

  explicit TNearest(size_t k) : k_(k) {}

  // Keeps the entry if it ranks among the K nearest so far; says whether it
  // did. Once K are kept, each new one displaces the farthest.
  bool Offer(int64_t distance, int64_t order, int32_t seed, TPayload payload) {
    if (k_ == 0 || seeds_.count(seed)) return false;
    if (heap_.size() == k_) {
      const TEntry& worst = heap_.front();
      if (!Before(distance, order, worst.Distance, worst.Order)) return false;
      seeds_.erase(worst.Seed);
      std::pop_heap(heap_.begin(), heap_.end(), Ranks);
      heap_.pop_back();
    }
    seeds_.insert(seed);
    heap_.push_back({distance, order, seed, std::move(payload)});
    std::push_heap(heap_.begin(), heap_.end(), Ranks);
    return true;
  }
  // Ties ranked by seed.
  bool Offer(int64_t distance, int32_t seed, TPayload payload) {
    return Offer(distance, seed, seed, std::move(payload));
  }

  // The largest distance an entry may have and still be kept: every map
  // farther than this can be rejected unseen.
  static constexpr int64_t kNoBound = INT64_MAX;
  int64_t Bound() const {
    return heap_.size() < k_ ? kNoBound : heap_.front().Distance;
  }

  size_t Size() const { return heap_.size(); }

  // The kept entries, nearest first.
  std::vector<TEntry> Sorted() const {
    std::vector<TEntry> sorted = heap_;
    std::sort(sorted.begin(), sorted.end(), Ranks);
    return sorted;
  }

 private:
  static bool Before(int64_t d1, int64_t o1, int64_t d2, int64_t o2) {
    return d1 != d2 ? d1 < d2 : o1 < o2;
  }
  static bool Ranks(const TEntry& a, const TEntry& b) {
    return Before(a.Distance, a.Order, b.Distance, b.Order);
  }

  size_t k_;
  std::vector<TEntry> heap_;  // a max-heap: the farthest kept at the front
  std::unordered_set<int32_t> seeds_;  // those in heap_
};
