/*
 * Tells why a world misses a search condition: each part of the condition is decided against the
 * map, and a failing one becomes an entry with numbers for a comparison, or with text otherwise.
 */
#include "search/Why.h"

#include <optional>

#include "core/SeedSearch.h"
#include "search/Where.h"

namespace {

// Of the signs that hold between value and bound, the one that says most:
// <, = or > before ≤, ≥ or ≠.
TComparison::TOp SignOf(int value, int bound) {
  return value < bound    ? TComparison::Less
         : value == bound ? TComparison::Equal
                          : TComparison::Greater;
}

}  // namespace

std::vector<TFailingPart> FailingParts(const TCondition& condition,
                                       const TGenMap& map) {
  const auto valueOf = [&](const TComparison& t) -> std::optional<int> {
    return MeasureIn(map, t.Measure, t.Region);
  };
  // Only the outermost "and" is split; one nested deeper stays inside its part.
  const std::vector<TCondition> parts =
      condition.Kind == TCondition::All ? condition.Parts
                                        : std::vector<TCondition>{condition};
  std::vector<TFailingPart> failing;
  for (const TCondition& part : parts) {
    if (*Decide(part, valueOf)) continue;
    const TCondition* term = &part;
    // A "not" fails when its comparison holds, so the inner term is reported: "not lakes = 0" with
    // 0 lakes gives value 0, sign =, bound 0.
    if (part.Kind == TCondition::Not &&
        part.Parts.front().Kind == TCondition::Compare)
      term = &part.Parts.front();
    TFailingPart f;
    if (term->Kind == TCondition::Compare) {
      f.Compared = true;
      f.Term = term->Term;
      f.Value = *valueOf(term->Term);
      f.Sign = SignOf(f.Value, f.Term.Value);
    } else {
      f.Text = WhereText(part);
    }
    failing.push_back(f);
  }
  return failing;
}

const char* SignText(TComparison::TOp sign) {
  // Indexed by the enum's value, so this order must match that of TComparison::TOp.
  static const char* const kSigns[] = {"<",      "\u2264", "=",
                                       "\u2260", "\u2265", ">"};
  return kSigns[sign];
}
