/*
 * Checks that the early-rejecting matcher gives the same answers as generating each map in full
 * and filtering it afterwards. BruteForce builds the expected seed list; the parameterized test
 * walks the same range with Match, then sends it through MatchMany in two chunk sizes and compares
 * the results with Match again. The small helpers build the filters, and the suite runs the whole
 * comparison once per named case. A last test covers the edge where no cell may differ.
 */
#include "core/SeedSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

namespace {

// The plain way: generate every map in full and test the filter on it.
std::vector<int32_t> BruteForce(const TSearchFilter& filter, int32_t first,
                                int32_t last) {
  auto map = std::make_unique<TGenMap>();
  auto like = std::make_unique<TGenMap>();
  // The reference map is generated once, before the loop; without LikeSeed it is never read.
  if (filter.LikeSeed) like->Generate(*filter.LikeSeed);
  std::vector<int32_t> seeds;
  for (int32_t seed = first; seed <= last; ++seed) {
    // One map object is refilled for each seed, so what the previous seed left has to go first.
    map->Clear();
    map->Generate(seed);
    const TMapStats stats = MapStatsOf(*map, seed);
    bool pass = true;
    // Both bounds are inclusive: a count equal to Min or Max passes.
    for (int c = 0; c < TerrainClassCount; ++c)
      pass &=
          stats.Counts[c] >= filter.Min[c] && stats.Counts[c] <= filter.Max[c];
    if (filter.LikeSeed) {
      int differs = 0;
      for (int x = 0; x < MapWidth; ++x)
        for (int y = 0; y < MapHeight; ++y)
          differs += map->Terrain[x][y] != like->Terrain[x][y];
      // The distance is the number of cells with differing terrain, and a map exactly Within cells
      // away still passes.
      pass &= differs <= filter.Within;
    }
    if (pass) seeds.push_back(seed);
  }
  return seeds;
}

struct FilterCase {
  // Becomes the suffix of the test's name, so it must be unique in the suite and made of letters,
  // digits or underscores.
  const char* name;
  TSearchFilter filter;
};

class SeedMatcherTest : public ::testing::TestWithParam<FilterCase> {};

TSearchFilter MinOf(int cls, int n) {
  TSearchFilter f;
  f.Min[cls] = n;
  return f;
}
TSearchFilter MaxOf(int cls, int n) {
  TSearchFilter f;
  f.Max[cls] = n;
  return f;
}
TSearchFilter Like(int32_t seed, int within) {
  TSearchFilter f;
  f.LikeSeed = seed;
  f.Within = within;
  return f;
}

}  // namespace

// Early rejection must never change the answer: the matches, and their
// stats, equal those of generating every map in full.
TEST_P(SeedMatcherTest, EqualsBruteForce) {
  const TSearchFilter& filter = GetParam().filter;
  // 601 seeds on both sides of zero, so negative seeds are covered too.
  constexpr int32_t kFirst = -300, kLast = 300;
  const std::vector<int32_t> expected = BruteForce(filter, kFirst, kLast);
  // One matcher serves the whole range and the batches below, so state left over from an earlier
  // seed would show up as a wrong result.
  TSeedMatcher matcher(filter);
  auto map = std::make_unique<TGenMap>();
  std::vector<int32_t> found;
  for (int32_t seed = kFirst; seed <= kLast; ++seed) {
    if (const auto stats = matcher.Match(seed)) {
      found.push_back(seed);
      map->Clear();
      map->Generate(seed);
      const TMapStats full = MapStatsOf(*map, seed);
      ASSERT_EQ(stats->Counts, full.Counts);
      ASSERT_EQ(stats->Checksum, full.Checksum);
    }
  }
  EXPECT_EQ(found, expected);
  // A filter that passes nothing or everything proves nothing.
  EXPECT_GT(found.size(), 0u);
  EXPECT_LT(found.size(), static_cast<size_t>(kLast - kFirst + 1));

  // The same matches, stats and all, from MatchMany over the range at once
  // and in chunks that end anywhere in a batch of the classifier.
  std::vector<int32_t> seeds;
  for (int32_t seed = kFirst; seed <= kLast; ++seed) seeds.push_back(seed);
  // With chunks of 7, the 601 seeds make 85 full chunks and a last one of 6, which std::min trims.
  for (const size_t chunk : {seeds.size(), size_t{7}}) {
    SCOPED_TRACE(chunk);
    std::vector<TMapStats> many;
    for (size_t i = 0; i < seeds.size(); i += chunk)
      matcher.MatchMany(
          std::span(seeds).subspan(i, std::min(chunk, seeds.size() - i)), many);
    // Nothing empties the vector between chunks, so MatchMany has to append. The sizes must agree
    // before the loop indexes found by the same i.
    ASSERT_EQ(many.size(), found.size());
    for (size_t i = 0; i < many.size(); ++i) {
      ASSERT_EQ(many[i].Seed, found[i]);
      const auto one = matcher.Match(found[i]);
      ASSERT_TRUE(one.has_value());
      EXPECT_EQ(many[i].Counts, one->Counts);
      EXPECT_EQ(many[i].Checksum, one->Checksum);
      EXPECT_EQ(many[i].Distance, one->Distance);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryClass, SeedMatcherTest,
    ::testing::Values(FilterCase{"MinSea", MinOf(tcSea, 4200)},
                      FilterCase{"MaxSea", MaxOf(tcSea, 3800)},
                      FilterCase{"MinPlain", MinOf(tcPlain, 1000)},
                      FilterCase{"MaxForest", MaxOf(tcForest, 550)},
                      FilterCase{"MinMountain", MinOf(tcMountain, 450)},
                      FilterCase{"MinIce", MinOf(tcIce, 90)},
                      FilterCase{"MaxIce", MaxOf(tcIce, 30)},
                      FilterCase{"MinDesert", MinOf(tcDesert, 150)},
                      FilterCase{"IceAndPlain",
                                 [] {
                                   // A lambda called on the spot, because this case needs two
                                   // bounds and the helpers set one.
                                   TSearchFilter f = MinOf(tcIce, 60);
                                   f.Max[tcPlain] = 900;
                                   return f;
                                 }()},
                      FilterCase{"LikeNear", Like(7, 2300)},
                      FilterCase{"LikeWithSea",
                                 [] {
                                   TSearchFilter f = Like(-2, 2500);
                                   f.Min[tcSea] = 3900;
                                   return f;
                                 }()}),
    [](const auto& info) { return std::string(info.param.name); });

// With Within at 0 a single differing cell rejects a seed, so of the 20 seeds from 30 to 49 only
// 42 may match.
TEST(SeedMatcher, LikeWithinZeroFindsExactlyTheSeedItself) {
  TSeedMatcher matcher(Like(42, 0));
  for (int32_t seed = 30; seed < 50; ++seed)
    EXPECT_EQ(matcher.Match(seed).has_value(), seed == 42) << seed;
}
