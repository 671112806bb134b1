#pragma once

#include <string>
#include <string_view>

#include "core/Condition.h"

// The text of a score, as `find --by` takes it:
//
//   score  := [ "-" ] term { ( "+" | "-" ) term }
//   term   := [ weight "*" ] measure
//
// a measure being one of MeasureNames (of the whole map) and a weight a
// whole number from 1 to kMaxScoreWeight; at most kMaxScoreTerms terms in
// at most kMaxScoreBytes. Blanks may stand between any two parts.
//
// ParseScore throws a BadMeasure TSearchError (field "by") that names the
// column (from 1, in Low) and what was expected there.
constexpr size_t kMaxScoreBytes = 1024;
TScore ParseScore(std::string_view text);

// The one text of a score: "desert + 2 * ice - lakes" (one blank around
// each sign, a weight of 1 unwritten); with `compact`, no blanks at all
// ("desert+2*ice-lakes"). ParseScore reads both back as the same score.
std::string ScoreText(const TScore& score, bool compact = false);
