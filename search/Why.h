#pragma once

#include <string>
#include <vector>

#include "core/Condition.h"
#include "core/GenMap.h"

// Why a world is not found by a search's condition: the parts of the
// condition (its "and", ConditionOf) that fail. A comparison (or "not" of
// one) comes with the world's value and the sign that does hold between
// the value and the bound ("desert 51 < 150"); any other part with its
// text. None: the world meets the condition.
struct TFailingPart {
  bool Compared = false;
  TComparison Term;  // with Compared: the measure, region and bound
  int Value = 0;     // the world's value
  TComparison::TOp Sign = TComparison::Less;  // value Sign bound holds
  std::string Text;  // otherwise: the part as WhereText writes it
};
std::vector<TFailingPart> FailingParts(const TCondition& condition,
                                       const TGenMap& map);

// The sign as text: <, ≤, =, ≠, ≥, > (UTF-8).
const char* SignText(TComparison::TOp sign);
