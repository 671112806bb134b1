/*
 * Checks two text forms, that of a search condition and that of a whole search, and checks that
 * matching seeds by a condition gives the right maps. Conditions and searches go from text to
 * object and back, and bad texts must throw a TSearchError whose fault and message, and for
 * conditions the column, are compared with a table. For matching, the maps of a run of seeds are
 * generated once in full, and PlainValue measures them for Decide. The seeds found that way are
 * the reference for what TSeedMatcher returns.
 */
#include "search/Where.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/MapStats.h"
#include "core/SeedSearch.h"
#include "search/SearchError.h"
#include "search/SearchRequest.h"
#include "search/SearchText.h"

namespace {

// A measure over a region of a map generated in full, counted cell by cell
// (the shape from the classes' sea).
int PlainValue(const TGenMap& map, const TComparison& t) {
  // Measures below msIslands are numbered as the terrain classes are, which is what lets the loop
  // below compare a cell with t.Measure. From msIslands on they are figures of the land's shape,
  // so the order of the measures matters here.
  if (t.Measure >= msIslands) {
    TSeaMask isSea;
    SeaMaskOfTerrain(map, isSea);
    return MeasureOf(ShapeOf(isSea, t.Region), t.Measure);
  }
  int n = 0;
  // Both ends of a region belong to it: 0..47,0..63 is 48 columns of 64 cells, 3072 in all.
  for (int x = t.Region.X0; x <= t.Region.X1; ++x)
    for (int y = t.Region.Y0; y <= t.Region.Y1; ++y)
      n += map.Terrain[x][y] == t.Measure;
  return n;
}

}  // namespace

// Every condition reads back from its one text as itself; the text is
// the one form whatever blanks and parentheses it was typed with.
TEST(Where, ReadsBackAsItself) {
  // Parentheses survive only where dropping them would change the meaning: an "or" inside an
  // "and", or a group after "not". Those around a whole condition, or around an "or" within an
  // "or", go.
  const struct {
    const char* Typed;
    const char* Text;
  } table[] = {
      {"desert>=150", "desert >= 150"},
      {"  sea < 3700\tor islands>35 ", "sea < 3700 or islands > 35"},
      {"desert >= 150 and (ice <= 10 or islands >= 30) and not lakes = 0",
       "desert >= 150 and (ice <= 10 or islands >= 30) and not lakes = 0"},
      {"((ice > 4))", "ice > 4"},
      {"(plain = 1) and (forest != 2 and mountain > 3)",
       "plain = 1 and forest != 2 and mountain > 3"},
      {"(sea<1 or sea>2) or (ice<=3)", "sea < 1 or sea > 2 or ice <= 3"},
      {"not(sea<1 and ice<2)", "not (sea < 1 and ice < 2)"},
      {"not not coast=0", "not not coast = 0"},
      {"plain@0..47,0..63>=500 or largest_land@10..20,5..5<3",
       "plain@0..47,0..63 >= 500 or largest_land@10..20,5..5 < 3"},
      {"plain@0..95,0..63 = 1", "plain = 1"},  // the whole map is no region
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.Typed);
    const TCondition read = ParseWhere(c.Typed);
    // The first check pins the printed form; the second shows that printing lost nothing of the
    // condition, even where the text differs from the typed one.
    EXPECT_EQ(WhereText(read), c.Text);
    EXPECT_EQ(ParseWhere(WhereText(read)), read);
  }
}

// A text that is no condition says at which column, and what it expected.
TEST(Where, SaysWhereAndWhatItExpected) {
  // Columns count from 1, and a text that ends too early is faulted one past its last character:
  // "not" gives 4. In "desert => 150" the "=" at 8 is read as the comparison, so the fault is the
  // ">" at 9, where a count should start.
  const struct {
    const char* Text;
    int Column;
    const char* Expected;
  } table[] = {
      {"", 1, "a comparison such as"},
      {"desrt >= 150", 1, "did you mean 'desert'?"},
      {"desert >= ", 11, "a count from 0"},
      {"desert => 150", 9, "a count from 0"},
      {"desert 150", 8, "a comparison: <, <=, =, !=, >= or >"},
      {"desert >= 150 and", 18, "a measure"},
      {"(sea < 3", 9, "')'"},
      {"sea < 3)", 8, "'and', 'or' or the end"},
      {"sea < 3 xor ice > 1", 9, "'and', 'or' or the end"},
      {"sea@0..96,0..63 < 3", 5, "a region"},
      {"sea < 1000001", 7, "a count from 0 to 1000000"},
      {"sea < -1", 7, "a count"},
      {"sea < 3 and \x01", 13, "a measure"},
      {"not", 4, "a measure"},
      {"ice > 1 or not (", 17, "a measure"},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.Text);
    try {
      ParseWhere(c.Text);
      ADD_FAILURE() << "read as a condition";
    } catch (const TSearchError& e) {
      EXPECT_EQ(e.Fault, TSearchError::BadWhere);
      // For a bad condition, Low carries the column. Of the message only the expected phrase is
      // compared, so the rest of its wording may change.
      EXPECT_EQ(e.Low, c.Column) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.Expected), std::string::npos)
          << e.what();
    }
  }
  // Nesting and length are bounded.
  const std::string deep =
      std::string(100, '(') + "sea < 3" + std::string(100, ')');
  EXPECT_THROW(ParseWhere(deep), TSearchError);
  // Each round adds 11 bytes, so the text ends at most 11 over the limit and is well formed
  // wherever the loop stops; only its length is at fault.
  std::string looong = "sea < 3";
  while (looong.size() <= kMaxWhereBytes) looong += " or sea < 3";
  EXPECT_THROW(ParseWhere(looong), TSearchError);
  // With 100 levels refused above and 60 accepted here, the limit on nesting can move between
  // those two without breaking the test.
  EXPECT_NO_THROW(
      ParseWhere(std::string(60, '(') + "sea < 3" + std::string(60, ')')));
}

// Deciding a condition stage by stage never changes the answer: the
// matches are the maps, generated in full and measured cell by cell, for
// which it holds.
TEST(Where, MatchesAreThoseOfEveryMapInFull) {
  const char* const conditions[] = {
      "desert >= 150 or ice >= 110",
      "not sea > 3900 and plain >= 1000",
      "sea <= 3750 or islands >= 32",
      "desert >= 100 and (ice <= 60 or islands >= 30) and not lakes = 0",
      "plain@0..47,0..63 >= 520 or mountain@0..95,0..7 != 0",
      "largest_land > 1500 and coast < 700",
      "(sea < 3900 or desert > 130) and (forest >= 700 or ice > 90)",
      "lakes = 0 and not islands < 25",
      "not (ice@0..95,60..63 = 0 or desert@40..60,20..40 < 5)",
  };
  constexpr int32_t kFirst = -1500, kLast = 1500;
  // All 3001 maps are kept, so that each condition is measured on the same ones. Seed -1500 is at
  // index 0 and seed 1500 at index 3000.
  std::vector<TGenMap> maps(kLast - kFirst + 1);
  for (int32_t seed = kFirst; seed <= kLast; ++seed)
    maps[seed - kFirst].GenerateAnew(seed);
  std::vector<int32_t> seeds;
  for (int32_t seed = kFirst; seed <= kLast; ++seed) seeds.push_back(seed);
  for (const char* text : conditions) {
    SCOPED_TRACE(text);
    TSearchFilter filter;
    filter.Where = std::make_shared<const TCondition>(ParseWhere(text));
    std::vector<int32_t> expected;
    // The callback has a value for every comparison, so Decide must come to an answer; value()
    // throws if it comes to none.
    for (int32_t seed = kFirst; seed <= kLast; ++seed)
      if (Decide(*filter.Where, [&](const TComparison& t) {
            return std::optional<int>(PlainValue(maps[seed - kFirst], t));
          }).value())
        expected.push_back(seed);
    // A condition that nearly all or nearly no maps meet would prove little: at least 11 seeds
    // must match and at least 11 must not.
    ASSERT_GT(expected.size(), 10u);
    ASSERT_LT(expected.size(), seeds.size() - 10);
    TSeedMatcher matcher(filter);
    std::vector<TMapStats> found;
    matcher.MatchMany(seeds, found);
    std::vector<int32_t> got;
    for (const TMapStats& s : found) got.push_back(s.Seed);
    // The lists are compared in order, so the matcher must also give its matches by rising seed,
    // as they were handed in.
    EXPECT_EQ(got, expected);
  }
}

// A search's one text reads back as the same search, whatever its parts;
// what is no search's text is refused, saying why.
TEST(SearchText, ReadsBackAsTheSameSearch) {
  // The last search names no range, so the range the request takes by itself has to survive the
  // round trip too.
  const std::vector<TSearchTexts> searches = {
      {.Range = "0..999999", .Min = {"desert=150"}},
      {.Range = "-5..5",
       .Min = {"plain@0..47,0..63=500"},
       .Max = {"ice=10", "sea=4000"},
       .Top = "5",
       .By = "-islands",
       .Where = "islands >= 20 or not lakes = 0"},
      {.Range = "12", .Like = "7", .Within = "2600", .Nearest = "3"},
      {.Range = "0..99", .Limit = "0"},
      {.Where = "(desert > 1 or ice > 2) and sea < 4000"},
  };
  for (const TSearchTexts& texts : searches) {
    const TSearchRequest request = SearchRequestOf(texts);
    const std::string text = SearchText(request);
    SCOPED_TRACE(text);
    const TSearchRequest again = SearchRequestOf(SearchTextsOf(text));
    // Equal texts alone would not show a part that SearchText left out both times, hence the
    // direct comparison of the fields below.
    EXPECT_EQ(SearchText(again), text);
    EXPECT_EQ(again.Range.First, request.Range.First);
    EXPECT_EQ(again.Range.Last, request.Range.Last);
    EXPECT_EQ(again.Top, request.Top);
    EXPECT_EQ(again.Limit, request.Limit);
  }
  // The parts may be typed in any order and with blanks around them, but are written in a fixed
  // one: "by" before "top" comes out as top, then by.
  EXPECT_EQ(SearchText(SearchRequestOf(SearchTextsOf(
                " range = 0..9 ;where=sea<3;  by = desert ; top=2 \n"))),
            "range=0..9; where=sea < 3; top=2; by=desert");
}

// These faults lie in the form of the text, its names and parts, so SearchTextsOf must refuse them
// by itself, before SearchRequestOf reads a value.
TEST(SearchText, RefusesWhatIsNoSearchsText) {
  const struct {
    const char* Text;
    const char* Why;
  } table[] = {
      {"", "it is empty"},
      {"range=0..9; range=1..2", "it gives range twice"},
      {"range=0..9; wher=sea < 3", "did you mean 'where'?"},
      {"range=0..9;; limit=3", "an empty part"},
      {"range", "is no NAME=VALUE"},
      {"limit=", "limit has no value"},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.Text);
    try {
      SearchTextsOf(c.Text);
      ADD_FAILURE() << "read as a search";
    } catch (const TSearchError& e) {
      EXPECT_EQ(e.Fault, TSearchError::BadSearch);
      EXPECT_NE(std::string(e.what()).find(c.Why), std::string::npos)
          << e.what();
    }
  }
  EXPECT_THROW(SearchTextsOf(std::string(kMaxSearchTextBytes + 1, ' ')),
               TSearchError);
  // A value that is wrong is the request's to say.
  EXPECT_THROW(SearchRequestOf(SearchTextsOf("range=0..9; where=sea <")),
               TSearchError);
}
