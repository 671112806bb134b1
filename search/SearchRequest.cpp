#include "search/SearchRequest.h"

#include <algorithm>
#include <climits>
#include <thread>
#include <tuple>

#include "core/SeedText.h"
#include "io/Quoted.h"
#include "search/Bounds.h"
#include "search/SearchError.h"
#include "search/Where.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

// A count with no bound worth saying (and no overflow when added to).
constexpr int64_t kUnbounded = INT64_MAX / 2;

[[noreturn]] void OutOfRange(const std::string& field, const std::string& text,
                             int64_t low, int64_t high) {
  const std::string span = high >= kUnbounded
                               ? "a count from " + std::to_string(low)
                               : "a number from " + std::to_string(low) +
                                     " to " + std::to_string(high);
  throw TSearchError(TSearchError::BadCount, field, text,
                     "takes " + span + ", not " + Quoted(text), low, high);
}

void CheckCount(const std::string& field, const std::optional<int64_t>& value,
                int64_t low, int64_t high) {
  if (value && (*value < low || *value > high))
    OutOfRange(field, std::to_string(*value), low, high);
}

[[noreturn]] void NotBoth(const std::string& field, const std::string& other,
                          const std::string& why = {}) {
  throw TSearchError(TSearchError::NotBoth, field, "",
                     "and " + other + " cannot both be given" + why, 0, 0,
                     other);
}

}  // namespace

std::pair<int, bool> RankingOf(const std::string& text) {
  const bool fewest = !text.empty() && text.front() == '-';
  const std::string name = text.substr(fewest ? 1 : 0);
  if (const auto measure = MeasureNamed(name)) return {*measure, fewest};
  std::string names;
  std::vector<std::string> all;
  for (int m = 0; m < MeasureCount; ++m) {
    names += (m > 0 ? ", " : "") + std::string(MeasureNames[m]);
    all.emplace_back(MeasureNames[m]);
  }
  const auto meant = NearestWord(name, all);
  throw TSearchError(
      TSearchError::BadMeasure, "by", text,
      "takes NAME (the most first) or -NAME (the least first), with NAME one "
      "of " +
          names + ", not " + Quoted(text) +
          (meant ? "; did you mean '" + std::string(fewest ? "-" : "") +
                       *meant + "'?"
                 : ""));
}

int64_t CountOf(const std::string& field, const std::string& text, int64_t low,
                int64_t high) {
  const auto n = ParseCount(text);
  if (!n || *n < low || *n > high) OutOfRange(field, text, low, high);
  return *n;
}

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
  if (Top && Nearest)
    NotBoth("top", "nearest",
            ": a search keeps the nearest maps or the top ones by a measure");
  if (Top && (By < 0 || By >= MeasureCount))
    throw TSearchError(TSearchError::Needs, "top", "",
                       "needs by: the measure to rank by", 0, 0, "by");
  if (!Top && By >= 0)
    throw TSearchError(TSearchError::Needs, "by", "",
                       "needs top: how many to keep", 0, 0, "top");
  if (!List && Range.Last < Range.First)
    throw TSearchError(TSearchError::EmptyRange, "", "",
                       "the range is empty: its end lies before its start");
  if (List && Range.Count() > 0 &&
      (Range.First < 0 || Range.Last >= static_cast<int64_t>(List->size())))
    throw TSearchError(TSearchError::EmptyRange, "", "",
                       "the positions lie outside the seed list");
  Filter.Within = Sketched() ? static_cast<int>(std::min<int64_t>(
                                   Within.value_or(kMapCells), kMapCells))
                             : 0;
  if (Top && By >= msIslands) Shape = true;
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

TSearchRequest SearchRequestOf(
    const TSearchTexts& t, std::shared_ptr<const TSketch> sketch,
    std::shared_ptr<const std::vector<int32_t>> list) {
  TSearchRequest r;
  if (!t.Range.empty()) r.Range = ParseSeedRange(t.Range);
  for (const std::string& text : t.Min)
    AddBound(TBoundSide::Min, text, r.Filter);
  for (const std::string& text : t.Max)
    AddBound(TBoundSide::Max, text, r.Filter);
  if (!t.Where.empty())
    r.Filter.Where = std::make_shared<const TCondition>(ParseWhere(t.Where));
  if (!t.Like.empty()) {
    const TSeedRange like = ParseSeedRange(t.Like, "like");
    if (like.Count() != 1)
      throw TSearchError(TSearchError::NotOneSeed, "like", t.Like,
                         "takes one seed, not " + Quoted(t.Like));
    r.Filter.LikeSeed = static_cast<int32_t>(like.First);
  }
  if (!t.Within.empty()) r.Within = CountOf("within", t.Within, 0, kUnbounded);
  if (!t.Nearest.empty())
    r.Nearest = CountOf("nearest", t.Nearest, 1, kMaxNearest);
  if (!t.Limit.empty()) r.Limit = CountOf("limit", t.Limit, 0, kUnbounded);
  if (!t.Top.empty()) r.Top = CountOf("top", t.Top, 1, kMaxNearest);
  if (!t.By.empty()) std::tie(r.By, r.Fewest) = RankingOf(t.By);
  if (!t.Threads.empty())
    r.Threads = CountOf("threads", t.Threads, 1, kMaxThreads);
  r.Shape = t.Shape;
  r.Filter.Sketch = std::move(sketch);
  if (list) {
    r.Range = {0, static_cast<int64_t>(list->size()) - 1};
    r.List = std::move(list);
  }
  r.Check();
  return r;
}

unsigned UsableProcessors() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<unsigned>(CPU_COUNT(&set));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}
