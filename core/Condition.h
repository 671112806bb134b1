#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "core/Measures.h"
#include "core/Shape.h"

// A condition on a map's measures, as `find --where` writes it:
// comparisons of a measure (over the whole map or a region) with a whole
// number, joined by and, or and not (search/Where.h reads and writes the
// text).
struct TComparison {
  enum TOp { Less, AtMost, Equal, NotEqual, AtLeast, Greater };
  int Measure = 0;  // TMeasure
  TRegion Region;
  TOp Op = Equal;
  int Value = 0;

  bool Holds(int value) const {
    switch (Op) {
      case Less:
        return value < Value;
      case AtMost:
        return value <= Value;
      case Equal:
        return value == Value;
      case NotEqual:
        return value != Value;
      case AtLeast:
        return value >= Value;
      case Greater:
        return value > Value;
    }
    return false;
  }
  friend bool operator==(const TComparison&, const TComparison&) = default;
};

struct TCondition {
  enum TKind { Compare, All, Any, Not };
  TKind Kind = Compare;
  TComparison Term;               // Compare
  std::vector<TCondition> Parts;  // All and Any: two or more; Not: one
  friend bool operator==(const TCondition&, const TCondition&) = default;
};

// The stage of generation at which a measure is known: 0 the heights (sea
// and the shape of the land), 1 both fields (ice and desert), 2 the
// classes (the rest).
constexpr int StageOfMeasure(int measure) {
  if (measure == tcSea || measure >= msIslands) return 0;
  return measure == tcIce || measure == tcDesert ? 1 : 2;
}

// The latest stage any comparison of `c` needs.
inline int LastStageOf(const TCondition& c) {
  if (c.Kind == TCondition::Compare) return StageOfMeasure(c.Term.Measure);
  int stage = 0;
  for (const TCondition& part : c.Parts)
    stage = std::max(stage, LastStageOf(part));
  return stage;
}

// Whether `c` holds, given the values of the comparisons known so far
// (`valueOf(term)`: the measure's value, or nothing while it is not known):
// true or false once the known values decide it, nothing while they do
// not (a map is rejected at the first stage at which its condition is
// false).
template <class TValueOf>
std::optional<bool> Decide(const TCondition& c, const TValueOf& valueOf) {
  switch (c.Kind) {
    case TCondition::Compare: {
      const std::optional<int> value = valueOf(c.Term);
      if (!value) return std::nullopt;
      return c.Term.Holds(*value);
    }
    case TCondition::Not: {
      const std::optional<bool> inner = Decide(c.Parts.front(), valueOf);
      if (!inner) return std::nullopt;
      return !*inner;
    }
    case TCondition::All:
    case TCondition::Any: {
      const bool any = c.Kind == TCondition::Any;
      bool unknown = false;
      for (const TCondition& part : c.Parts) {
        const std::optional<bool> v = Decide(part, valueOf);
        if (!v)
          unknown = true;
        else if (*v == any)
          return any;  // one true decides an or, one false an and
      }
      if (unknown) return std::nullopt;
      return !any;
    }
  }
  return std::nullopt;
}
