/*
 * Turns the texts of a search's options into one checked TSearchRequest. SearchRequestOf parses
 * each text that is not empty into its field, adds the sketch, list or census it is handed, and
 * ends with Check, which refuses fields that contradict each other and settles the values derived
 * from them. A request filled by hand needs the same call to Check before it is used. RankingOf
 * and RankingText carry a ranking from text to fields and back, while SetSearchText and
 * SearchTextPart reach the texts by option name through one shared table.
 */
#include "search/SearchRequest.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <thread>
#include <tuple>

#include "core/SeedText.h"
#include "io/Quoted.h"
#include "search/Bounds.h"
#include "search/Score.h"
#include "search/SearchError.h"
#include "search/Where.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

// A count with no bound worth saying (and no overflow when added to).
constexpr int64_t kUnbounded = INT64_MAX / 2;

// A high of kUnbounded or more is left out of the sentence: limit gives "takes a count from 0",
// threads "takes a number from 1 to 1024". The error still carries both numbers, for programs that
// word it themselves.
[[noreturn]] void OutOfRange(const std::string& field, const std::string& text,
                             int64_t low, int64_t high) {
  const std::string span = high >= kUnbounded
                               ? "a count from " + std::to_string(low)
                               : "a number from " + std::to_string(low) +
                                     " to " + std::to_string(high);
  throw TSearchError(TSearchError::BadCount, field, text,
                     "takes " + span + ", not " + Quoted(text), low, high);
}

// An optional without a value passes, as the option was not given. Threads is a plain number, so
// it is checked on each call.
void CheckCount(const std::string& field, const std::optional<int64_t>& value,
                int64_t low, int64_t high) {
  if (value && (*value < low || *value > high))
    OutOfRange(field, std::to_string(*value), low, high);
}

// The message starts with "and" because TSearchError puts the field before it: "limit and top
// cannot both be given".
[[noreturn]] void NotBoth(const std::string& field, const std::string& other,
                          const std::string& why = {}) {
  throw TSearchError(TSearchError::NotBoth, field, "",
                     "and " + other + " cannot both be given" + why, 0, 0,
                     other);
}

}  // namespace

// Tries the readings from narrow to wide: the word rarity, a measure with or without '-', then a
// score. A lone word that is no measure stops before ParseScore, so that the error can list the
// names; text with a blank or an operator, or starting with a digit, goes on to the score.
TRanking RankingOf(const std::string& text) {
  if (text.size() > kMaxScoreBytes) ParseScore(text);  // refused for its size
  TRanking ranking;
  if (text == "rarity") {
    ranking.Rarest = true;
    return ranking;
  }
  const bool fewest = !text.empty() && text.front() == '-';
  const std::string name = text.substr(fewest ? 1 : 0);
  if (const auto measure = MeasureNamed(name)) {
    ranking.By = *measure;
    ranking.Fewest = fewest;
    return ranking;
  }
  // A word alone that is no measure: a misspelt one, said so.
  if (!name.empty() && name.find_first_of(" \t+-*") == std::string::npos &&
      !std::isdigit(static_cast<unsigned char>(name.front()))) {
    std::string names;
    std::vector<std::string> all;
    for (int m = 0; m < MeasureCount; ++m) {
      names += (m > 0 ? ", " : "") + std::string(MeasureNames[m]);
      all.emplace_back(MeasureNames[m]);
    }
    all.emplace_back("rarity");
    // A suggestion keeps the '-' that was typed, except before rarity, which has no least-first
    // form.
    const auto meant = NearestWord(name, all);
    throw TSearchError(
        TSearchError::BadMeasure, "by", text,
        "takes NAME (the most first), -NAME (the least first), rarity (the "
        "rarest first) or a score such as 'desert + 2 * ice - lakes' (the "
        "highest first), with NAME one of " +
            names + ", not " + Quoted(text) +
            (meant ? "; did you mean '" +
                         std::string(fewest && *meant != "rarity" ? "-" : "") +
                         *meant + "'?"
                   : ""));
  }
  ranking.Score = ParseScore(text);
  // One measure alone, its weight 1 either way, ranks as the measure.
  if (ranking.Score.size() == 1 && std::abs(ranking.Score[0].Weight) == 1) {
    // Score must be emptied once By is set, since Check refuses a request with both. A single term
    // of weight -1 becomes its measure with Fewest on, the same ranking as "-NAME".
    ranking.By = ranking.Score[0].Measure;
    ranking.Fewest = ranking.Score[0].Weight < 0;
    ranking.Score.clear();
  }
  return ranking;
}

// Overwrites all four fields, so no part of an earlier ranking is left to clash with the new one
// in Check. Top and Rarity stay as they were.
void SetRanking(TSearchRequest& request, const TRanking& ranking) {
  request.By = ranking.By;
  request.Fewest = ranking.Fewest;
  request.Score = ranking.Score;
  request.Rarest = ranking.Rarest;
}

// By must be below MeasureCount, as it indexes MeasureNames; Check makes sure of that.
std::string RankingText(const TSearchRequest& r) {
  if (r.Rarest) return "rarity";
  if (!r.Score.empty()) return ScoreText(r.Score);
  if (r.By < 0) return {};
  std::string text = r.Fewest ? "-" : "";
  text += MeasureNames[r.By];
  return text;
}

// Text that is no count and a count out of range end in the same error, which quotes the text as
// typed.
int64_t CountOf(const std::string& field, const std::string& text, int64_t low,
                int64_t high) {
  const auto n = ParseCount(text);
  if (!n || *n < low || *n > high) OutOfRange(field, text, low, high);
  return *n;
}

// The first fault found is thrown, so the order of the tests decides which one the user sees. The
// derived fields are written only after every test has passed: a refused request keeps the values
// it came with.
void TSearchRequest::Check() {
  // Within is bounded by the map, not refused beyond it: every map is
  // within 6144 cells of any sketch.
  CheckCount("within", Within, 0, kUnbounded);
  CheckCount("nearest", Nearest, 1, kMaxNearest);
  CheckCount("limit", Limit, 0, kUnbounded);
  CheckCount("top", Top, 1, kMaxNearest);
  CheckCount("threads", Threads, 0, kMaxThreads);
  if (Filter.LikeSeed && Filter.Sketch) NotBoth("like", "shape_of");
  if (Sketched() && !Within && !Nearest)
    throw TSearchError(TSearchError::Needs, Filter.Sketch ? "shape_of" : "like",
                       "", "needs within or nearest (or both)", 0, 0, "within");
  if (!Sketched() && (Within || Nearest))
    throw TSearchError(TSearchError::Needs, Within ? "within" : "nearest", "",
                       "needs like or shape_of", 0, 0, "like");
  if (Nearest && Limit)
    NotBoth("limit", "nearest",
            ": limit keeps the smallest seeds, nearest the nearest maps");
  if (Top && Limit)
    NotBoth("limit", "top",
            ": limit keeps the smallest seeds, top the most of a measure");
  // Kept() returns a single count and prefers Nearest, so a Top beside it would be lost.
  if (Top && Nearest)
    NotBoth("top", "nearest",
            ": a search keeps the nearest maps or the top ones by a measure");
  const bool ranking = By >= 0 || !Score.empty() || Rarest;
  // Each kind of ranking adds 1 when present, so a measure together with a score makes 2 and is
  // refused.
  if (By >= MeasureCount || (By >= 0) + !Score.empty() + Rarest > 1)
    throw TSearchError(TSearchError::BadMeasure, "by", "",
                       "takes one measure, score or rarity");
  if (Top && !ranking)
    throw TSearchError(TSearchError::Needs, "top", "",
                       "needs by: the measure to rank by", 0, 0, "by");
  if (!Top && ranking)
    throw TSearchError(TSearchError::Needs, "by", "",
                       "needs top: how many to keep", 0, 0, "top");
  if (Rarest && !Rarity)
    throw TSearchError(TSearchError::Needs, "by", "rarity",
                       "rarity needs a census to rank by", 0, 0, "census");
  // Only a range of seeds may not be empty. An empty list has the positions 0 to -1, which pass
  // here and skip the next test.
  if (!List && Range.Last < Range.First)
    throw TSearchError(TSearchError::EmptyRange, "", "",
                       "the range is empty: its end lies before its start");
  if (List && Range.Count() > 0 &&
      (Range.First < 0 || Range.Last >= static_cast<int64_t>(List->size())))
    throw TSearchError(TSearchError::EmptyRange, "", "",
                       "the positions lie outside the seed list");
  // The smaller value is taken before the cast, as Within may be far beyond an int: 5000000000
  // becomes kMapCells. With nearest alone there is no Within, and kMapCells lets every distance
  // through.
  Filter.Within = Sketched() ? static_cast<int>(std::min<int64_t>(
                                   Within.value_or(kMapCells), kMapCells))
                             : 0;
  // A score's or rarity's measures come with the row, so that the row says
  // what it was ranked by.
  if (Top && (By >= msIslands || !Score.empty() || Rarest)) Shape = true;
  if (Threads == 0) Threads = UsableProcessors();
}

namespace {
// The options a text sets, by name (min and max aside: a bound each time).
constexpr std::pair<const char*, std::string TSearchTexts::*> kTextParts[] = {
    {"range", &TSearchTexts::Range},     {"where", &TSearchTexts::Where},
    {"like", &TSearchTexts::Like},       {"within", &TSearchTexts::Within},
    {"nearest", &TSearchTexts::Nearest}, {"limit", &TSearchTexts::Limit},
    {"top", &TSearchTexts::Top},         {"by", &TSearchTexts::By}};
}  // namespace

// A repeated call replaces the text, except for min and max, which collect their bounds. Threads
// and Shape are not in the table, so their names return false.
bool SetSearchText(TSearchTexts& texts, std::string_view field,
                   std::string value) {
  if (field == "min" || field == "max") {
    (field == "min" ? texts.Min : texts.Max).push_back(std::move(value));
    return true;
  }
  for (const auto& [name, member] : kTextParts)
    if (field == name) {
      texts.*member = std::move(value);
      return true;
    }
  return false;
}

// Two min bounds come back as one text, while SetSearchText takes one bound a call: the joined
// text is not a value to set again.
std::string SearchTextPart(const TSearchTexts& texts, std::string_view field) {
  if (field == "min" || field == "max") {
    std::string all;
    for (const std::string& bound : field == "min" ? texts.Min : texts.Max) {
      if (!all.empty()) all += ' ';
      all += bound;
    }
    return all;
  }
  for (const auto& [name, member] : kTextParts)
    if (field == name) return texts.*member;
  return {};
}

TSearchRequest SearchRequestOf(const TSearchTexts& t,
                               std::shared_ptr<const TSketch> sketch,
                               std::shared_ptr<const std::vector<int32_t>> list,
                               std::shared_ptr<const TRarityCounts> rarity) {
  TSearchRequest r;
  if (!t.Range.empty()) r.Range = ParseSeedRange(t.Range);
  for (const std::string& text : t.Min)
    AddBound(TBoundSide::Min, text, r.Filter);
  for (const std::string& text : t.Max)
    AddBound(TBoundSide::Max, text, r.Filter);
  if (!t.Where.empty())
    r.Filter.Where = std::make_shared<const TCondition>(ParseWhere(t.Where));
  if (!t.Like.empty()) {
    // Read as a range first, so that "5..9" is reported as more than one seed and not as
    // unreadable text.
    const TSeedRange like = ParseSeedRange(t.Like, "like");
    if (like.Count() != 1)
      throw TSearchError(TSearchError::NotOneSeed, "like", t.Like,
                         "takes one seed, not " + Quoted(t.Like));
    r.Filter.LikeSeed = static_cast<int32_t>(like.First);
  }
  // Check tests the same limits again, but only here is the typed text at hand for the message.
  if (!t.Within.empty()) r.Within = CountOf("within", t.Within, 0, kUnbounded);
  if (!t.Nearest.empty())
    r.Nearest = CountOf("nearest", t.Nearest, 1, kMaxNearest);
  if (!t.Limit.empty()) r.Limit = CountOf("limit", t.Limit, 0, kUnbounded);
  if (!t.Top.empty()) r.Top = CountOf("top", t.Top, 1, kMaxNearest);
  if (!t.By.empty()) SetRanking(r, RankingOf(t.By));
  // A typed 0 is refused; leaving the text empty is what keeps the default 0, which Check turns
  // into the processor count.
  if (!t.Threads.empty())
    r.Threads = CountOf("threads", t.Threads, 1, kMaxThreads);
  r.Shape = t.Shape;
  r.Filter.Sketch = std::move(sketch);
  // The request holds on to the census only when it ranks by it. A null one is caught by Check.
  if (r.Rarest) r.Rarity = std::move(rarity);
  if (list) {
    // With a list the range counts positions, so it replaces what a range text gave. The size has
    // to be read before the list is moved away.
    r.Range = {0, static_cast<int64_t>(list->size()) - 1};
    r.List = std::move(list);
  }
  r.Check();
  return r;
}

unsigned UsableProcessors() {
#if defined(__linux__)
  cpu_set_t set;
  // The call fails when the kernel's mask is larger than cpu_set_t; the count below then stands
  // in.
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<unsigned>(CPU_COUNT(&set));
#endif
  // hardware_concurrency may return 0 when the number is unknown, hence the floor of 1.
  return std::max(1u, std::thread::hardware_concurrency());
}
