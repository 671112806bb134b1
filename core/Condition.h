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

// A score: a sum of measures of the whole map, each with a whole-number
// weight (find --by 'desert + 2 * ice - lakes'). At most kMaxScoreTerms
// terms with weights of at most kMaxScoreWeight either way: every score
// fits an int (32 * 6144 * 10000 < 2^31).
struct TScoreTerm {
  int Measure = 0;  // TMeasure
  int Weight = 1;
  friend bool operator==(const TScoreTerm&, const TScoreTerm&) = default;
};
using TScore = std::vector<TScoreTerm>;
constexpr size_t kMaxScoreTerms = 32;
constexpr int kMaxScoreWeight = 10000;

// The score, given each measure's value (`valueOf(measure)`).
template <class TValueOf>
int ScoreOf(const TScore& score, const TValueOf& valueOf) {
  int sum = 0;
  for (const TScoreTerm& t : score) sum += t.Weight * valueOf(t.Measure);
  return sum;
}

// The stage at which every measure of a score is known.
inline int StageOfScore(const TScore& score) {
  int stage = 0;
  for (const TScoreTerm& t : score)
    stage = std::max(stage, StageOfMeasure(t.Measure));
  return stage;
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
