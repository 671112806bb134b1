/*
 * Checks the seed search against plain reference code that matches seeds one at a time.
 * TSearchTexts become a TSearchRequest through SearchRequestOf, which throws TSearchError for what
 * it refuses; the request then goes to BruteForce and to a TSearchDriver, and both answers are cut
 * down to TRow to be compared. A driver hands rows to OnRows block by block and, for a ranked
 * request, has its answer in Kept after Run, so OnRows and BlockSeeds are set before Run. The
 * later tests compare ListOrderOf with a stable sort on keys worked out per seed, and pin the
 * texts of orders and rarities.
 */
#include "search/SearchDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "search/Census.h"
#include "search/ListOrder.h"
#include "search/SearchError.h"
#include "search/SearchRequest.h"
#include "search/SeedList.h"

namespace {

// What two answers are compared by. Distance is -1 where the stats hold none, as in a request
// without a likeness.
struct TRow {
  int32_t Seed;
  int Distance;
  friend bool operator==(const TRow&, const TRow&) = default;
};

std::vector<TRow> RowsOf(const std::vector<TMapStats>& stats) {
  std::vector<TRow> rows;
  for (const TMapStats& s : stats)
    rows.push_back({s.Seed, s.Distance.value_or(-1)});
  return rows;
}

// The answer of a request the plainest way: every seed matched alone, then
// the first K of them, the K nearest or the top K.
std::vector<TRow> BruteForce(const TSearchRequest& request) {
  TSeedMatcher matcher(request.Filter, true);
  std::vector<TMapStats> all;
  // The counter is 64 bits wide so that it can pass the largest seed: in the case that ends at
  // 2147483647 a 32-bit one would overflow before the loop could end.
  for (int64_t at = request.Range.First; at <= request.Range.Last; ++at)
    if (auto stats = matcher.Match(request.SeedAt(at))) all.push_back(*stats);
  if (request.Top) {
    // In the order of the range or list, ties keep it; a seed listed twice
    // is one world, at its first place.
    std::stable_sort(all.begin(), all.end(),
                     [&](const TMapStats& a, const TMapStats& b) {
                       const int x = MeasureValue(a, request.By);
                       const int y = MeasureValue(b, request.By);
                       // Both directions compare strictly, so equal values count as ties and the
                       // stable sort leaves them in the order they came.
                       return request.Fewest ? x < y : x > y;
                     });
    std::vector<TMapStats> top;
    // Copies of a seed need not be neighbours here, since other seeds with the same value can
    // stand between them. Each map is therefore looked up among those already taken, which
    // std::unique could not do.
    for (const TMapStats& s : all)
      if (std::none_of(top.begin(), top.end(),
                       [&](const TMapStats& t) { return t.Seed == s.Seed; }))
        top.push_back(s);
    // The smaller size is taken because resize would otherwise add empty maps: the top 500 of the
    // seeds 0..99 is 100 rows.
    top.resize(std::min(top.size(), static_cast<size_t>(*request.Top)));
    return RowsOf(top);
  }
  if (request.Nearest) {
    // Distance and then seed leaves no ties between different seeds, so a plain sort will do, and
    // copies of one seed end up side by side for std::unique.
    std::sort(
        all.begin(), all.end(), [](const TMapStats& a, const TMapStats& b) {
          return std::pair(a.Distance, a.Seed) < std::pair(b.Distance, b.Seed);
        });
    // A seed listed twice is one world.
    all.erase(std::unique(all.begin(), all.end(),
                          [](const TMapStats& a, const TMapStats& b) {
                            return a.Seed == b.Seed;
                          }),
              all.end());
    all.resize(std::min(all.size(), static_cast<size_t>(*request.Nearest)));
  } else if (request.Limit) {
    // A limit counts places, not worlds, so repeats stay: the first 3 of the list 7, -3, 7 are
    // just those three rows.
    all.resize(std::min(all.size(), static_cast<size_t>(*request.Limit)));
  }
  return RowsOf(all);
}

// Runs the driver to its end and returns its answer. A ranked request is answered by Kept, because
// what OnRows was given along the way is not yet the final choice; any other is answered by the
// rows in the order they were handed over.
std::vector<TRow> Driven(const TSearchRequest& request, int64_t blockSeeds) {
  TSearchDriver driver(request);
  driver.BlockSeeds = blockSeeds;
  std::vector<TMapStats> rows;
  driver.OnRows = [&](std::span<const TMapStats> block, int64_t) {
    rows.insert(rows.end(), block.begin(), block.end());
    // True asks for more; a false would stop the search and make Run return false.
    return true;
  };
  EXPECT_TRUE(driver.Run());
  return RowsOf(request.Ranked() ? driver.Kept() : rows);
}

// An empty list is passed on as a null pointer, so that the seeds come from the range in the texts
// and not from a list of no seeds.
TSearchRequest Request(const TSearchTexts& texts,
                       std::vector<int32_t> list = {}) {
  return SearchRequestOf(
      texts, nullptr,
      list.empty()
          ? nullptr
          : std::make_shared<const std::vector<int32_t>>(std::move(list)));
}

}  // namespace

// The page searches a stretch at a time with the driver's own pieces; a
// search for the nearest keeps to its distance there too (it once kept
// five maps up to 2591 cells away where the tool keeps seed 3 alone).
TEST(SearchDriver, TheNearestKeepToTheirDistanceInStretchesToo) {
  TSearchTexts texts;
  texts.Range = "0..3999";
  texts.Like = "3";
  texts.Within = "1500";
  texts.Nearest = "5";
  const TSearchRequest request = Request(texts);
  // The 4000 seeds fit in one block of 4096, so this answer comes from a single undivided block,
  // against which the stretches are measured.
  const std::vector<TRow> whole = Driven(request, 4096);
  ASSERT_EQ(whole, BruteForce(request));
  EXPECT_EQ(whole, (std::vector<TRow>{{3, 0}}));

  TSpanMatcher matcher(request);
  TRankedMaps nearest(request);
  // Four stretches with inclusive ends: 0..999, 1000..1999, 2000..2999 and 3000..3999. The same
  // TRankedMaps lives through all of them, and its Bar is asked for anew before each.
  for (int64_t first = 0; first < 4000; first += 1000) {
    std::vector<TMapStats> matches;
    matcher.Match(first, first + 999, matches, &nearest.Bar());
    // The range starts at 0, so a seed and its position are the same number here; in a list they
    // would differ.
    for (const TMapStats& m : matches) nearest.Offer(m, m.Seed);
  }
  EXPECT_EQ(RowsOf(nearest.Sorted()), whole);
}

// Every kind of request gives what matching every seed alone gives, in
// blocks of any size and on any number of threads.
TEST(SearchDriver, EqualsMatchingEverySeedAlone) {
  // The arguments follow the order of the fields set below. Top and by come last with empty
  // defaults, so cases that are not ranked by a measure leave them out.
  const auto texts = [](std::string range, std::vector<std::string> min,
                        std::vector<std::string> max, std::string like,
                        std::string within, std::string nearest,
                        std::string limit, std::string top = "",
                        std::string by = "") {
    TSearchTexts t;
    t.Range = std::move(range);
    t.Min = std::move(min);
    t.Max = std::move(max);
    t.Like = std::move(like);
    t.Within = std::move(within);
    t.Nearest = std::move(nearest);
    t.Limit = std::move(limit);
    t.Top = std::move(top);
    t.By = std::move(by);
    return t;
  };
  // Holds both ends of the 32-bit range and repeats: 7 twice and 12 three times. As 12 is also the
  // seed to be like, the nearest 3 must name it once and then two others.
  const std::vector<int32_t> list = {
      7, -3, 7, 2147483647, -2147483648, 12, 5000, 12, 0, 99, 98, 97, 12};
  // Seeds out of order, each twice: ties in list order are not in seed
  // order.
  std::vector<int32_t> shuffled;
  // 7919 shares no factor with 600, so the first 600 entries are each of -300..299 once and the
  // next 600 repeat them in the same order: -300, -181 and so on.
  for (int32_t i = 0; i < 1200; ++i) shuffled.push_back((i * 7919) % 600 - 300);
  const struct {
    TSearchTexts Texts;
    // The false and true in the cases below convert to 0 and 1.
    int List;  // 0: none, 1: list, 2: shuffled
  } kCases[] = {
      {texts("-1500..1500", {"desert=100"}, {}, "", "", "", ""), false},
      {texts("-1500..1500", {}, {"sea=3900"}, "", "", "", "7"), false},
      {texts("0..2999", {"plain@0..47,0..63=450"}, {"ice@0..95,0..7=20"}, "",
             "", "", ""),
       false},
      {texts("0..1999", {"islands=15"}, {"lakes=6"}, "", "", "", "3"), false},
      {texts("0..2999", {}, {}, "12", "2800", "", ""), false},
      {texts("0..2999", {}, {}, "12", "", "4", ""), false},
      {texts("0..2999", {"mountain=400"}, {}, "12", "2900", "6", ""), false},
      {texts("2147481000..2147483647", {}, {"sea=3800"}, "", "", "", "5"),
       false},
      {texts("", {}, {"sea=4200"}, "", "", "", ""), true},
      {texts("", {}, {}, "", "", "", "3"), true},
      {texts("", {}, {}, "12", "", "3", ""), true},
      // The top by a measure: ties (many, on small counts) in range order.
      {texts("-1500..1500", {}, {}, "", "", "", "", "7", "desert"), false},
      {texts("-1500..1500", {}, {}, "", "", "", "", "40", "-ice"), false},
      {texts("0..2999", {"plain=700"}, {}, "", "", "", "", "9", "mountain"),
       false},
      {texts("0..1999", {}, {}, "", "", "", "", "6", "islands"), false},
      {texts("0..1999", {}, {"sea=4000"}, "", "", "", "", "5", "-lakes"),
       false},
      {texts("0..1999", {}, {}, "12", "2800", "", "", "4", "coast"), false},
      {texts("0..99", {}, {}, "", "", "", "", "500", "sea"), false},
      {texts("", {}, {}, "", "", "", "", "4", "-desert"), true},
      {texts("", {}, {}, "", "", "", "", "20", "forest"), true},
      {texts("", {}, {}, "", "", "", "", "30", "-ice"), 2},
  };
  for (const auto& c : kCases) {
    const TSearchRequest request =
        Request(c.Texts, c.List == 2   ? shuffled
                         : c.List == 1 ? list
                                       : std::vector<int32_t>{});
    SCOPED_TRACE(c.Texts.Range + " like " + c.Texts.Like + " limit " +
                 c.Texts.Limit + " top " + c.Texts.Top + " by " + c.Texts.By);
    const std::vector<TRow> expected = BruteForce(request);
    // Six runs per case against one expected answer. The short list has 13 seeds, which blocks of
    // 61 would never split, so it gets blocks of 1 and its repeats fall into different blocks;
    // 4096 takes any of the cases in one block.
    for (const int64_t threads : {1, 2})
      for (const int64_t block :
           {int64_t{c.List == 1 ? 1 : 61}, int64_t{300}, int64_t{4096}}) {
        TSearchRequest r = request;
        r.Threads = threads;
        EXPECT_EQ(Driven(r, block), expected)
            << threads << " threads, blocks of " << block;
      }
  }
}

// A limit is exact, and the search says how far it went: just past the
// last match kept, in a list that names that seed twice too.
TEST(SearchDriver, ALimitStopsJustAfterItsLastMatch) {
  const std::vector<int32_t> list = {1, 12, 5, 12, 9, 12, 3};
  TSearchTexts texts;
  texts.Like = "12";
  texts.Within = "0";
  texts.Limit = "2";
  const TSearchRequest request = Request(texts, list);
  TSearchDriver driver(request);
  // One block covers the whole list, so the limit is met inside it. The third 12, at position 5,
  // must not be counted although it lies in the same block.
  driver.BlockSeeds = 100;
  EXPECT_TRUE(driver.Run());
  EXPECT_EQ(driver.Next(), 4);  // after position 3, the second 12
  EXPECT_EQ(driver.Progress().Matches, 2);
  EXPECT_EQ(driver.Progress().Searched, 4);
}

// Stopped anywhere and resumed from what was written, the search ends as
// if never stopped; with nearest or top, from the seeds it kept (in a
// list, each at its first place).
TEST(SearchDriver, ResumesWhereItStopped) {
  std::vector<int32_t> list;
  // Each of the seeds -700..799 comes twice, 1500 places apart. A stop after one or three blocks
  // of 97 comes before any repeat, a stop after twenty (1940 places) comes among them.
  for (int32_t i = 0; i < 3000; ++i) list.push_back((i * 7919) % 1500 - 700);
  for (const char* kind : {"within", "nearest", "top", "top of a list"}) {
    const std::string k = kind;
    TSearchTexts texts;
    texts.Range = k == "top of a list" ? "" : "-2000..2000";
    if (k == "within" || k == "nearest") texts.Like = "5";
    if (k == "within") texts.Within = "2750";
    if (k == "nearest") texts.Nearest = "4";
    if (k.starts_with("top")) {
      texts.Top = "12";
      texts.By = "-desert";  // many worlds tie at none
    }
    const TSearchRequest request =
        Request(texts, k == "top of a list" ? list : std::vector<int32_t>{});
    // True for the top kinds as well as for nearest: it tells whether the answer is read from Kept
    // or from the rows.
    const bool nearest = request.Ranked();
    const std::vector<TRow> expected = BruteForce(request);
    for (const int stopAfter : {1, 3, 20}) {
      TSearchDriver first(request);
      first.BlockSeeds = 97;
      std::vector<TMapStats> rows;
      int blocks = 0;
      first.OnRows = [&](std::span<const TMapStats> block, int64_t) {
        rows.insert(rows.end(), block.begin(), block.end());
        // The rows are taken before the answer is given, so the block that ends the run counts as
        // written, and Next has to lie past it; otherwise its rows would come twice after
        // resuming.
        return ++blocks < stopAfter;
      };
      ASSERT_FALSE(first.Run());
      // All that is carried over: the place to go on from, the count of rows handed out, and below
      // their seeds. No distances or measures go along, so the second driver has to rank the kept
      // seeds from the seeds alone.
      TSearchResume resume{first.Next(), static_cast<int64_t>(rows.size()), {}};
      for (const TMapStats& s : rows) resume.Kept.push_back(s.Seed);
      TSearchDriver second(request);
      // Another block size than the first run had, so resuming cannot depend on where blocks would
      // have begun.
      second.BlockSeeds = 1000;
      second.OnRows = [&](std::span<const TMapStats> block, int64_t) {
        // Added behind the rows of the first run: without a ranking, the two parts joined must be
        // the whole answer, with nothing lost or repeated at the seam.
        rows.insert(rows.end(), block.begin(), block.end());
        return true;
      };
      ASSERT_TRUE(second.Run(resume));
      EXPECT_EQ(nearest ? RowsOf(second.Kept()) : RowsOf(rows), expected)
          << kind << ", stopped after " << stopAfter;
    }
  }
}

// A request is checked in one place, and says what is wrong, where, and
// with which text.
TEST(SearchRequest, SaysWhatIsWrongWhereAndWithWhichText) {
  const struct {
    void (*Set)(TSearchTexts&);
    TSearchError::TFault Fault;
    const char* Field;
    // A std::string because one text holds a zero byte: "12\0" is 3 bytes long, and as a C string
    // it would shrink to "12", which is a seed.
    std::string Text;
  } kCases[] = {
      {[](TSearchTexts& t) { t.Min = {"desrt=150"}; }, TSearchError::BadBound,
       "min", "desrt=150"},
      {[](TSearchTexts& t) { t.Max = {"sea@0..96,0..63=3"}; },
       TSearchError::BadRegion, "max", "sea@0..96,0..63=3"},
      {[](TSearchTexts& t) { t.Range = "1..x"; }, TSearchError::NotASeed, "",
       "x"},
      {[](TSearchTexts& t) { t.Range = "5..1"; }, TSearchError::EmptyRange, "",
       "5..1"},
      {[](TSearchTexts& t) { t.Range = std::string("12\0", 3); },
       TSearchError::NotASeed, "", std::string("12\0", 3)},
      {[](TSearchTexts& t) {
         t.Like = "1..2";
         // A likeness alone is refused as Needs, so a distance goes with it and the text "1..2" is
         // the only thing wrong.
         t.Within = "5";
       },
       TSearchError::NotOneSeed, "like", "1..2"},
      {[](TSearchTexts& t) {
         t.Like = "1";
         t.Within = "-1";
       },
       TSearchError::BadCount, "within", "-1"},
      {[](TSearchTexts& t) {
         t.Like = "1";
         t.Nearest = "0";
       },
       TSearchError::BadCount, "nearest", "0"},
      {[](TSearchTexts& t) {
         t.Like = "1";
         t.Nearest = "100001";
       },
       TSearchError::BadCount, "nearest", "100001"},
      {[](TSearchTexts& t) { t.Threads = "1025"; }, TSearchError::BadCount,
       "threads", "1025"},
      {[](TSearchTexts& t) { t.Like = "1"; }, TSearchError::Needs, "like", ""},
      {[](TSearchTexts& t) { t.Within = "3"; }, TSearchError::Needs, "within",
       ""},
      {[](TSearchTexts& t) {
         t.Like = "1";
         t.Nearest = "2";
         t.Limit = "3";
       },
       TSearchError::NotBoth, "limit", ""},
      {[](TSearchTexts& t) { t.Top = "3"; }, TSearchError::Needs, "top", ""},
      {[](TSearchTexts& t) { t.By = "desert"; }, TSearchError::Needs, "by", ""},
      {[](TSearchTexts& t) {
         t.Top = "3";
         t.By = "-desrt";
       },
       TSearchError::BadMeasure, "by", "-desrt"},
      {[](TSearchTexts& t) {
         t.Top = "0";
         t.By = "sea";
       },
       TSearchError::BadCount, "top", "0"},
      {[](TSearchTexts& t) {
         t.Top = "3";
         t.By = "sea";
         t.Limit = "3";
       },
       TSearchError::NotBoth, "limit", ""},
      {[](TSearchTexts& t) {
         t.Top = "3";
         t.By = "sea";
         // Like and Nearest together make a complete request, and so do Top and By; only having
         // both pairs is at fault.
         t.Like = "1";
         t.Nearest = "2";
       },
       TSearchError::NotBoth, "top", ""},
  };
  for (const auto& c : kCases) {
    TSearchTexts texts;
    c.Set(texts);
    try {
      SearchRequestOf(texts);
      // Reached only when nothing was thrown, so a case that is wrongly accepted fails here and
      // does not pass unnoticed.
      ADD_FAILURE() << "accepted " << c.Field << " " << c.Text;
    } catch (const TSearchError& e) {
      EXPECT_EQ(e.Fault, c.Fault) << e.what();
      EXPECT_EQ(e.Field, c.Field) << e.what();
      EXPECT_EQ(e.Text, c.Text) << e.what();
    }
  }
}

// Within is bounded by the map, once: beyond 6144 cells every map is
// within reach; a likeness alone with nearest may differ anywhere.
TEST(SearchRequest, WithinIsClampedOnce) {
  TSearchTexts texts;
  texts.Like = "1";
  texts.Within = "999999999";
  EXPECT_EQ(SearchRequestOf(texts).Filter.Within, kMapCells);
  texts.Within = "";
  texts.Nearest = "3";
  EXPECT_EQ(SearchRequestOf(texts).Filter.Within, kMapCells);
  texts.Within = "17";
  EXPECT_EQ(SearchRequestOf(texts).Filter.Within, 17);
  // The same bounds hold for a request filled in as values and not read from texts. Within is what
  // was asked, 7000, and Check puts the clamped 6144 into Filter.Within.
  TSearchRequest values;
  values.Filter.LikeSeed = 1;
  values.Within = 7000;
  values.Check();
  EXPECT_EQ(values.Filter.Within, kMapCells);
  values.Threads = 100000;
  EXPECT_THROW(values.Check(), TSearchError);
}

// Every order a wall offers equals sorting the seeds one by one by their
// stats, ties in list order, on one thread and on two, over a list with
// repeats that spans several blocks.
TEST(ListOrder, EqualsSortingEachWorldsStats) {
  std::vector<int32_t> seeds;
  // 9000 places over the 3001 seeds -1500..1500, so a seed comes back 3001 places later and is met
  // two or three times.
  for (int i = 0; i < 9000; ++i) seeds.push_back((i * 7919) % 3001 - 1500);
  std::vector<TMapStats> stats;
  TCensus census;
  auto map = std::make_unique<TGenMap>();
  for (const int32_t seed : seeds) {
    map->GenerateAnew(seed);
    stats.push_back(MapStatsOf(*map, seed));
    // The shape is filled in before the stats go to the census, so the census and the keys below
    // rest on the same numbers.
    stats.back().Shape = ShapeOfTerrain(*map);
    census.Add(stats.back());
  }
  const TListOrder orders[] = {
      {TListOrder::ByMeasure, tcSea, false},
      {TListOrder::ByMeasure, tcDesert, true},
      {TListOrder::ByMeasure, msIslands, false},
      {TListOrder::ByMeasure, msLakes, true},
      {TListOrder::ByMeasure, msCoast, false},
      {TListOrder::ByRarity},
  };
  for (const TListOrder& order : orders) {
    std::vector<double> key(seeds.size());
    for (size_t i = 0; i < seeds.size(); ++i) {
      const int v = order.Kind == TListOrder::ByRarity
                        ? 0
                        : MeasureValue(stats[i], order.Measure);
      // The sort below puts the lowest key first, so a measure ranked by most is negated: 50 and
      // 30 become -50 and -30, and 50 leads.
      key[i] = order.Kind == TListOrder::ByRarity
                   ? Headline(RarityOf(census, stats[i])).Rarest()
               : order.Fewest ? v
                              : -v;
    }
    // The order is one of positions, not of seeds, so repeats of a seed can be told apart.
    // Starting from 0, 1, 2 and sorting stably keeps ties in list order.
    std::vector<uint32_t> want(seeds.size());
    std::iota(want.begin(), want.end(), 0u);
    std::stable_sort(want.begin(), want.end(),
                     [&](uint32_t a, uint32_t b) { return key[a] < key[b]; });
    for (const unsigned threads : {1u, 2u}) {
      const auto got = ListOrderOf(seeds, order, &census, threads,
                                   [](size_t) { return true; });
      // The result is empty when the callback stops the work, so it is checked before it is read.
      ASSERT_TRUE(got);
      EXPECT_EQ(*got, want) << order.Measure << " " << threads;
    }
  }
}

// The one text of an order, read back; nothing else is an order.
TEST(ListOrder, TextsAreReadBack) {
  const std::vector<TListOrder> choices = ListOrderChoices();
  // Each measure in two directions, and two orders that are not by a measure.
  ASSERT_EQ(choices.size(), size_t{2 * MeasureCount + 2});
  for (const TListOrder& order : choices)
    EXPECT_EQ(ListOrderOfText(ListOrderText(order)), order)
        << ListOrderText(order);
  // Reading back alone would still pass if writer and reader changed together; these pairs hold
  // the texts themselves fixed.
  const std::pair<const char*, TListOrder> kKnown[] = {
      {"", {}},
      {"desert", {TListOrder::ByMeasure, tcDesert, false}},
      {"-lakes", {TListOrder::ByMeasure, msLakes, true}},
      {"rarity", {TListOrder::ByRarity}},
  };
  for (const auto& [text, order] : kKnown)
    EXPECT_EQ(ListOrderOfText(text), order) << text;
  // Near misses: letter case, a plus sign, a trailing blank, a minus with no name. Rarity has one
  // direction only, so "-rarity" is none either.
  for (const char* text :
       {"Desert", "+desert", "desert ", "-", "-rarity", "1,5,0", "seed"})
    EXPECT_EQ(ListOrderOfText(text), std::nullopt) << text;
}

// How a rarity is said on every surface: three figures, never E notation,
// and one world in N.
TEST(SayRarity, ThreeFiguresAndOneWorldInN) {
  const struct {
    // The smaller share is the one said, and Most tells that it was AtLeast, also when both are
    // equal. For 2.98e-8 the percentage is 0.00000298, and 1 / 2.98e-8 is about 33557047, said in
    // three figures as 33600000. A share of 0 has no N.
    double AtLeast, AtMost;
    bool Most;
    const char* Percent;
    std::optional<int64_t> OneIn;
  } kCases[] = {
      {2.98e-8, 0.9, true, "0.00000298", 33'600'000},
      {0.0256, 0.98, true, "2.56", 39},
      {0.9, 0.000354, false, "0.0354", 2'820},
      {0.256, 0.8, true, "25.6", 4},
      {1, 1, true, "100", 1},
      {0, 1, true, "0", std::nullopt},
      {1, 0, false, "0", std::nullopt},
  };
  for (const auto& c : kCases) {
    const TRaritySaid said = SayRarity({tcDesert, c.AtLeast, c.AtMost});
    EXPECT_EQ(said.Most, c.Most) << c.Percent;
    EXPECT_EQ(said.Percent, c.Percent);
    EXPECT_EQ(said.OneIn, c.OneIn) << c.Percent;
  }
}

TEST(ListOrder, StopsWhenToldAndNeedsACensusForRarity) {
  const std::vector<int32_t> seeds(20000, 5);
  size_t told = 0;
  EXPECT_FALSE(ListOrderOf(seeds, {TListOrder::ByMeasure, tcSea}, nullptr, 2,
                           [&](size_t done) {
                             told = done;
                             // Asks to stop once 4096 seeds are reported done. The last count told
                             // must then be below 20000, which shows that the work ended early and
                             // did not merely drop its result.
                             return done < 4096;
                           }));
  EXPECT_LT(told, seeds.size());
  // A missing census is an error by the caller and throws, unlike a stop, which gives an empty
  // result.
  EXPECT_THROW(ListOrderOf(seeds, {TListOrder::ByRarity}, nullptr, 1,
                           [](size_t) { return true; }),
               std::invalid_argument);
  const auto listed =
      ListOrderOf(seeds, {}, nullptr, 1, [](size_t) { return true; });
  ASSERT_TRUE(listed);
  // These are positions in the list; the seeds are all 5 and would look sorted in any order.
  EXPECT_TRUE(std::is_sorted(listed->begin(), listed->end()));
}
