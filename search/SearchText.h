#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Condition.h"
#include "search/SearchRequest.h"

// The one text of a search, the same on every surface (a file, a link, the
// tool's --print-search): its parts in this order, each as NAME=VALUE, "; "
// between them, those it has only:
//
//   range=A..B; where=CONDITION; like=SEED; within=N; nearest=K;
//   top=K; by=NAME; limit=K
//
// The bounds of --min and --max are comparisons of the one condition
// (search/Where.h), joined by "and" with the --where condition. A search of
// a seed list or a sketch picture has no text: the list or the picture is
// not in it.
constexpr size_t kMaxSearchTextBytes = 8192;

// The bounds of a filter and its condition as one condition, their "and"
// (nothing when it has neither).
std::optional<TCondition> ConditionOf(const TSearchFilter& filter);

std::string SearchText(const TSearchRequest& request);

// The texts of `find`'s options in a search's text, blanks around each part
// and value allowed; throws a BadSearch TSearchError naming what is wrong
// (an unknown or repeated part, a text longer than kMaxSearchTextBytes).
// What the values mean is checked by SearchRequestOf.
TSearchTexts SearchTextsOf(std::string_view text);
