/*
 * Writes a search as one line of NAME=VALUE parts and takes such a line apart again. SearchText
 * folds the filter's bounds and condition into a single where part through ConditionOf.
 * SearchTextsOf only splits, trims and stores the values through SetSearchText; SearchRequestOf
 * has to parse them afterwards. Thread count and the shape flag are not written, so they do not
 * survive the round trip.
 */
#include "search/SearchText.h"

#include <climits>
#include <vector>

#include "io/Quoted.h"
#include "search/SearchError.h"
#include "search/Where.h"

namespace {

// Serves only the suggestion for an unknown name; SetSearchText decides what is accepted. A new
// part needs an entry in both places and a line in SearchText.
constexpr const char* kParts[] = {"range",   "where", "like", "within",
                                  "nearest", "top",   "by",   "limit"};

}  // namespace

std::optional<TCondition> ConditionOf(const TSearchFilter& f) {
  std::vector<TCondition> all;
  const auto add = [&](std::optional<TCondition> c) {
    if (c) all.push_back(std::move(*c));
  };
  for (int c = 0; c < TerrainClassCount; ++c)
    add(Between(c, {}, f.Min[c], f.Max[c]));
  // A Max of INT_MAX is handed on as the map's cell count; a smaller one goes through unchanged.
  for (const TBound& b : f.Bounds)
    add(Between(b.Measure, b.Region, b.Min,
                b.Max < INT_MAX ? b.Max : MapWidth * MapHeight));
  if (f.Where) all.push_back(*f.Where);
  // Without this, a filter that asks nothing would reach AllOf with an empty list; SearchText
  // leaves out where instead.
  if (all.empty()) return std::nullopt;
  return AllOf(std::move(all));
}

namespace {

// Line ends are cut only at the back, so a file's last newline does no harm, but a part that
// starts on a new line is refused as unknown. The result points into the caller's text.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' ||
                           text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// Keeps the first 200 bytes, as the text refused may be of any length.
[[noreturn]] void Refuse(std::string_view text, const std::string& why) {
  throw TSearchError(TSearchError::BadSearch, "search",
                     std::string(text.substr(0, 200)),
                     "is no search's text (range=A..B; where=CONDITION; "
                     "like=SEED; within=N; nearest=K; top=K; by=NAME; "
                     "limit=K): " +
                         why);
}

}  // namespace

std::string SearchText(const TSearchRequest& r) {
  if (r.List)
    throw TSearchError(TSearchError::BadSearch, "search", "",
                       "a search of a seed list has no text: the list is "
                       "not in it");
  if (r.Filter.Sketch)
    throw TSearchError(TSearchError::BadSearch, "search", "",
                       "a search like a sketch picture has no text: the "
                       "picture is not in it");
  std::string text = "range=";
  text += std::to_string(r.Range.First);
  text += "..";
  text += std::to_string(r.Range.Last);
  // Can start with "; " each time because range is always written first.
  const auto part = [&](const char* name, const std::string& value) {
    text += "; ";
    text += name;
    text += "=";
    text += value;
  };
  if (const std::optional<TCondition> c = ConditionOf(r.Filter))
    part("where", WhereText(*c));
  if (r.Filter.LikeSeed) part("like", std::to_string(*r.Filter.LikeSeed));
  if (r.Within) part("within", std::to_string(*r.Within));
  if (r.Nearest) part("nearest", std::to_string(*r.Nearest));
  // Check ties top to a ranking, so by has a value here; SearchTextsOf would refuse an empty one.
  if (r.Top) {
    part("top", std::to_string(*r.Top));
    part("by", RankingText(r));
  }
  if (r.Limit) part("limit", std::to_string(*r.Limit));
  return text;
}

TSearchTexts SearchTextsOf(std::string_view text) {
  if (text.size() > kMaxSearchTextBytes)
    Refuse(text, "it is " + std::to_string(text.size()) + " bytes, more than " +
                     std::to_string(kMaxSearchTextBytes));
  TSearchTexts texts;
  std::vector<std::string> seen;
  std::vector<std::string> names(std::begin(kParts), std::end(kParts));
  size_t at = 0;
  // The test includes the end, so that a closing ';' gives one last empty item, which ends the
  // loop: "range=1..5;" is fine, "range=1..5;;" is not.
  while (at <= text.size()) {
    const size_t end = std::min(text.find(';', at), text.size());
    const std::string_view item = Trimmed(text.substr(at, end - at));
    at = end + 1;
    if (item.empty()) {
      if (end == text.size()) break;
      Refuse(text, "an empty part between two ';'");
    }
    const size_t equals = item.find('=');
    const std::string name(Trimmed(item.substr(0, equals)));
    if (equals == std::string_view::npos)
      Refuse(text, Quoted(item) + " is no NAME=VALUE");
    // Only the first '=' splits, so "where=ice>=3" keeps "ice>=3" whole.
    std::string value(Trimmed(item.substr(equals + 1)));
    // Bounds are comparisons of the one condition in a search's text.
    const bool known = name != "min" && name != "max";
    // SetSearchText would silently replace the earlier value.
    for (const std::string& s : seen)
      if (s == name) Refuse(text, "it gives " + name + " twice");
    if (value.empty()) Refuse(text, name + " has no value");
    if (!known || !SetSearchText(texts, name, std::move(value))) {
      std::string why = "it has no part ";
      why += Quoted(name);
      if (const auto meant = NearestWord(name, names)) {
        why += "; did you mean '";
        why += *meant;
        why += "'?";
      }
      Refuse(text, why);
    }
    seen.push_back(name);
    if (end == text.size()) break;
  }
  if (seen.empty()) Refuse(text, "it is empty");
  return texts;
}
