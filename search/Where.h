#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Condition.h"

// The text of a condition, as `find --where` takes it:
//
//   condition   := any
//   any         := all { "or" all }
//   all         := unary { "and" unary }
//   unary       := "not" unary | "(" condition ")" | comparison
//   comparison  := measure [ "@" X0..X1,Y0..Y1 ] op count
//   op          := "<" | "<=" | "=" | "!=" | ">=" | ">"
//
// A measure is one of MeasureNames; the region counts within those cells
// only, as --min and --max take it; a count is a whole number from 0. Blanks
// separate words where they must ("not(" and "sea<=3700" need none).
//
// ParseWhere throws a BadWhere TSearchError that names the column (from 1,
// in Low) and what was expected there; the text of a condition is at most
// kMaxWhereBytes.
constexpr size_t kMaxWhereBytes = 4096;
TCondition ParseWhere(std::string_view text);

// The one text of a condition: words in lower case, one blank between
// them, "and" and "or" as written, parentheses only where they are needed.
// ParseWhere(WhereText(c)) == c for every condition ParseWhere makes.
std::string WhereText(const TCondition& c);

// Conditions joined as ParseWhere joins them (an "and" of "and"s is one
// "and"; one part alone is itself): all of `parts`, any of them, none of
// them ("not" of any). `parts` is not empty.
TCondition AllOf(std::vector<TCondition> parts);
TCondition AnyOf(std::vector<TCondition> parts);
TCondition NoneOf(std::vector<TCondition> parts);
// A measure (over a region) within low ... high, both ends included: the
// comparisons of the ends that bound it (>= low from 1, <= high below the
// map's cells), or nothing when neither does.
std::optional<TCondition> Between(int measure, const TRegion& region, int low,
                                  int high);
