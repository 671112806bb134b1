// The answer of a search made in chunks that come back in any order, as the
// page's workers make it, against the driver's over the whole range.
#include "search/ChunkedAnswer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "search/SearchDriver.h"
#include "search/SearchRequest.h"

namespace {

using TRow = TChunkedAnswer::TRow;

// A row's value as a chunk gives it: the distance, or with top the measure.
int ValueOf(const TSearchRequest& r, const TMapStats& stats) {
  return r.Top ? MeasureValue(stats, r.By) : stats.Distance.value_or(0);
}

std::vector<TRow> DriverRows(const TSearchRequest& r) {
  TSearchDriver driver(r);
  std::vector<TRow> rows;
  driver.OnRows = [&](std::span<const TMapStats> found, int64_t) {
    if (!r.Ranked())
      for (const TMapStats& s : found) rows.emplace_back(s.Seed, ValueOf(r, s));
    return true;
  };
  EXPECT_TRUE(driver.Run());
  if (r.Ranked())
    for (const TMapStats& s : driver.Kept())
      rows.emplace_back(s.Seed, ValueOf(r, s));
  return rows;
}

// Three workers, each with its own matcher and (nearest, top) its own K
// best so far, given the chunks in a shuffled order; their answers taken
// in another. Stops giving chunks once the answer is known.
TChunkedAnswer ChunkedRows(const TSearchRequest& r, int64_t chunkSeeds,
                           int64_t maxKept, unsigned shuffle) {
  TChunkedAnswer answer(r, chunkSeeds, maxKept);
  std::vector<int64_t> order(static_cast<size_t>(answer.Chunks()));
  std::iota(order.begin(), order.end(), int64_t{0});
  std::mt19937 random(shuffle);
  std::shuffle(order.begin(), order.end(), random);
  struct TWorker {
    std::unique_ptr<TSpanMatcher> Matcher;
    std::unique_ptr<TRankedMaps> Kept;
  };
  std::vector<TWorker> workers(3);
  for (TWorker& w : workers) {
    w.Matcher = std::make_unique<TSpanMatcher>(r);
    if (r.Ranked()) w.Kept = std::make_unique<TRankedMaps>(r);
  }
  std::vector<std::pair<int64_t, std::vector<TRow>>> results;
  for (size_t i = 0; i < order.size(); ++i) {
    TWorker& w = workers[i % workers.size()];
    const TSeedRange chunk = answer.ChunkRange(order[i]);
    std::vector<TMapStats> matches;
    w.Matcher->Match(chunk.First, chunk.Last, matches,
                     w.Kept ? &w.Kept->Bar() : nullptr);
    if (w.Kept) {
      for (const TMapStats& m : matches) w.Kept->Offer(m, m.Seed);
      matches = w.Kept->Sorted();
    }
    std::vector<TRow> rows;
    for (const TMapStats& m : matches) rows.emplace_back(m.Seed, ValueOf(r, m));
    results.emplace_back(order[i], std::move(rows));
  }
  std::shuffle(results.begin(), results.end(), random);
  for (const auto& [index, rows] : results) {
    if (answer.Known()) break;
    answer.Add(index, rows);
  }
  return answer;
}

TEST(ChunkedAnswer, EqualsTheDriversInAnyOrder) {
  const struct {
    std::string Name;
    TSearchTexts Texts;
    int64_t MaxKept;
  } kCases[] = {
      {"plain", {.Range = "-3000..2999", .Min = {"desert=120"}}, kMaxKept},
      {"limit",
       {.Range = "-3000..2999", .Min = {"desert=100"}, .Limit = "7"},
       kMaxKept},
      {"cap", {.Range = "-3000..2999", .Max = {"sea=3900"}}, 25},
      {"limit over the cap",
       {.Range = "0..5999", .Max = {"sea=3900"}, .Limit = "40"},
       25},
      {"nothing", {.Range = "0..999", .Min = {"desert=2000"}}, kMaxKept},
      {"nearest", {.Range = "0..5999", .Like = "12", .Nearest = "6"}, kMaxKept},
      {"top", {.Range = "-3000..2999", .Top = "9", .By = "desert"}, kMaxKept},
      {"top fewest", {.Range = "0..5999", .Top = "5", .By = "-ice"}, kMaxKept},
  };
  for (const auto& c : kCases) {
    const TSearchRequest r = SearchRequestOf(c.Texts, nullptr);
    std::vector<TRow> expected = DriverRows(r);
    if (!r.Ranked() && static_cast<int64_t>(expected.size()) >
                           std::min(c.MaxKept, r.Limit.value_or(c.MaxKept)))
      expected.resize(static_cast<size_t>(
          std::min(c.MaxKept, r.Limit.value_or(c.MaxKept))));
    for (const int64_t chunk : {int64_t{64}, int64_t{1000}, int64_t{7000}})
      for (const unsigned shuffle : {1u, 2u, 3u}) {
        const TChunkedAnswer answer = ChunkedRows(r, chunk, c.MaxKept, shuffle);
        EXPECT_TRUE(answer.Known()) << c.Name;
        EXPECT_EQ(answer.Rows(), expected)
            << c.Name << ", chunks of " << chunk << ", order " << shuffle;
        EXPECT_EQ(answer.Full(),
                  c.Name == "cap" || c.Name == "limit over the cap")
            << c.Name;
      }
  }
}

// Until the chunks before the last match kept are in, the answer is not
// known; a chunk given twice counts once; top's K-th value once K are kept.
TEST(ChunkedAnswer, KnownOnlyWhenNothingBeforeIsMissing) {
  const TSearchRequest limited =
      SearchRequestOf({.Range = "0..999", .Limit = "3"}, nullptr);
  TChunkedAnswer answer(limited, 100);
  ASSERT_EQ(answer.Chunks(), 10);
  const std::vector<TRow> late{{500, 0}, {501, 0}, {502, 0}};
  answer.Add(5, late);
  EXPECT_FALSE(answer.Known());
  answer.Add(5, late);
  EXPECT_EQ(answer.Searched(), 100);
  const std::vector<TRow> early{{7, 0}, {8, 0}, {9, 0}};
  answer.Add(0, early);
  EXPECT_TRUE(answer.Known());
  EXPECT_EQ(answer.Rows(), early);

  // A limit of 0 wants nothing: known at once, with no row.
  const TSearchRequest none =
      SearchRequestOf({.Range = "0..999", .Limit = "0"}, nullptr);
  TChunkedAnswer nothing(none, 100);
  EXPECT_TRUE(nothing.Known());
  nothing.Add(3, late);
  EXPECT_TRUE(nothing.Rows().empty());

  const TSearchRequest top =
      SearchRequestOf({.Range = "0..99", .Top = "2", .By = "desert"}, nullptr);
  TChunkedAnswer best(top, 50);
  best.Add(1, std::vector<TRow>{{60, 90}});
  EXPECT_EQ(best.Kth(), std::nullopt);
  best.Add(0, std::vector<TRow>{{3, 90}, {4, 120}});
  EXPECT_TRUE(best.Known());
  EXPECT_EQ(best.Rows(), (std::vector<TRow>{{4, 120}, {3, 90}}));
  EXPECT_EQ(best.Kth(), 90);
}

}  // namespace
