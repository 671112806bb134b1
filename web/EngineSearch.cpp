// The engine's search: the request in the words of find's options, a
// stretch of it searched by a worker, the answer merged from the workers'
// chunks, and the rows as the tool's CSV.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ClockSeed.h"
#include "core/GenMap.h"
#include "core/MapStats.h"
#include "core/Measures.h"
#include "core/SeedText.h"
#include "core/Shape.h"
#include "core/Sketch.h"
#include "core/StatsFormat.h"
#include "io/Quoted.h"
#include "picture/Bmp.h"
#include "picture/MapPicture.h"
#include "picture/RgbRaster.h"
#include "picture/SheetLayout.h"
#include "picture/SketchPixels.h"
#include "search/Bounds.h"
#include "search/Census.h"
#include "search/ChunkedAnswer.h"
#include "search/ListOrder.h"
#include "search/SearchDriver.h"
#include "search/SearchError.h"
#include "search/SearchRequest.h"
#include "search/SearchText.h"
#include "search/SeedList.h"
#include "search/SeedRange.h"
#include "search/Why.h"
#include "web/EngineState.h"

using namespace web;

extern "C" {

// The search request, in the words of `find`'s options: reset, then each
// field's text ("range", "min", "max", "where", "like", "within",
// "nearest", "limit", "top", "by"; min and max once per bound), the sketch if
// it is the likeness, then vl_search_start, which checks it all.
EMSCRIPTEN_KEEPALIVE void vl_request_reset() {
  texts = {};
  useSketch = false;
}

EMSCRIPTEN_KEEPALIVE void vl_request_text(const char* field, const char* text,
                                          uint32_t length) {
  SetSearchText(texts, field, std::string(text, length));
}

EMSCRIPTEN_KEEPALIVE void vl_request_use_sketch() { useSketch = true; }

// The one text of the search started (SearchText.h), the page's link to it;
// empty, with vl_error, for a search that has none (like a sketch).
std::string searchText;
EMSCRIPTEN_KEEPALIVE const char* vl_search_text() {
  searchText.clear();
  if (request) try {
      searchText = SearchText(*request);
    } catch (const TSearchError& e) {
      Failed(e);
    }
  return searchText.c_str();
}

// A search's text read into the options it gives: 1, or 0 and what is
// wrong (vl_error and friends); then each option's text by name.
TSearchTexts readTexts;
std::string readPart;
EMSCRIPTEN_KEEPALIVE int vl_search_text_read(const char* text,
                                             uint32_t length) {
  try {
    readTexts = SearchTextsOf({text, length});
    return 1;
  } catch (const TSearchError& e) {
    Failed(e);
    return 0;
  }
}
// Why the seed's world is found by the search started, or not, as JSON:
// {"holds":true} or {"holds":false,"failing":[...]}, each failing part
// {"measure":M,"region":[X0,X1,Y0,Y1] or null,"value":V,"sign":"<",
// "bound":B} or {"text":"..."} (FailingParts); empty without a condition.
std::string why;
EMSCRIPTEN_KEEPALIVE const char* vl_why(int32_t seed) {
  why.clear();
  const std::optional<TCondition> condition =
      request ? ConditionOf(request->Filter) : std::nullopt;
  if (!condition) return why.c_str();
  Generate(seed);
  const std::vector<TFailingPart> failing = FailingParts(*condition, *map);
  why = failing.empty() ? "{\"holds\":true" : "{\"holds\":false,\"failing\":[";
  for (size_t i = 0; i < failing.size(); ++i) {
    const TFailingPart& f = failing[i];
    if (i) why += ',';
    if (!f.Compared) {
      why += "{\"text\":";
      why += JsonQuoted(f.Text);
      why += "}";
      continue;
    }
    char part[160];
    const TRegion& r = f.Term.Region;
    char region[48] = "null";
    if (!r.Whole())
      std::snprintf(region, sizeof region, "[%d,%d,%d,%d]", r.X0, r.X1, r.Y0,
                    r.Y1);
    std::snprintf(part, sizeof part,
                  "{\"measure\":%d,\"region\":%s,\"value\":%d,\"sign\":\"%s\","
                  "\"bound\":%d}",
                  f.Term.Measure, region, f.Value, SignText(f.Sign),
                  f.Term.Value);
    why += part;
  }
  why += failing.empty() ? "}" : "]}";
  return why.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* vl_search_text_part(const char* field) {
  readPart = SearchTextPart(readTexts, field);
  return readPart.c_str();
}

// Starts the search the request describes: 1, or 0 and what is wrong
// (vl_error and friends).
EMSCRIPTEN_KEEPALIVE int vl_search_start() {
  answer.reset();  // it holds the request
  matcher.reset();
  kept.reset();
  request.reset();
  found.clear();
  try {
    request = SearchRequestOf(
        texts, useSketch ? std::make_shared<const TSketch>(sketch) : nullptr);
  } catch (const TSearchError& e) {
    Failed(e);
    return 0;
  }
  matcher.emplace(*request);
  if (request->Ranked()) kept.emplace(*request);
  return 1;
}

// The request's range, its limit (0: none), the K it keeps (nearest or
// top; 0: none), and whether the fewest rank first.
EMSCRIPTEN_KEEPALIVE double vl_search_first() {
  return request ? static_cast<double>(request->Range.First) : 0;
}
EMSCRIPTEN_KEEPALIVE double vl_search_last() {
  return request ? static_cast<double>(request->Range.Last) : -1;
}
EMSCRIPTEN_KEEPALIVE double vl_search_limit() {
  return request ? static_cast<double>(request->Limit.value_or(0)) : 0;
}
EMSCRIPTEN_KEEPALIVE int vl_search_nearest() {
  return request ? static_cast<int>(request->Nearest.value_or(0)) : 0;
}
EMSCRIPTEN_KEEPALIVE int vl_search_top() {
  return request ? static_cast<int>(request->Top.value_or(0)) : 0;
}
EMSCRIPTEN_KEEPALIVE int vl_search_fewest() {
  return request && request->Fewest;
}

// Searches `count` seeds from `first`, within the request's range. Returns
// the matches, (seed, distance) pairs, and their number in *pairs; with
// nearest, the K nearest so far; with top, the K top so far, (seed, value)
// pairs.
EMSCRIPTEN_KEEPALIVE const int32_t* vl_search(int32_t first, uint32_t count,
                                              uint32_t* pairs) {
  *pairs = 0;
  if (!matcher || count == 0) return nullptr;  // no search started
  std::vector<TMapStats> matches;
  matcher->Match(
      first, std::min<int64_t>(int64_t{first} + count - 1, request->Range.Last),
      matches, kept ? &kept->Bar() : nullptr);
  found.clear();
  const std::vector<TMapStats> best = kept ? [&] {
    for (const TMapStats& match : matches) kept->Offer(match, match.Seed);
    return kept->Sorted();
  }() : std::move(matches);
  for (TMapStats match : best) {
    found.push_back(match.Seed);
    found.push_back(static_cast<int32_t>(RankValueOf(*request, match)));
  }
  *pairs = static_cast<uint32_t>(found.size() / 2);
  return found.data();
}

// The answer of the search started here, its chunks searched by the
// page's workers (vl_search there) and given back in any order
// (TChunkedAnswer): vl_answer_start cuts the range into chunks of
// `chunkSeeds` and says how many; vl_answer_add takes chunk `index`'s
// `count` (seed, value) pairs and says whether the answer is now known;
// vl_answer_rows gives the rows as they stand, as pairs, their number in
// *count.
EMSCRIPTEN_KEEPALIVE double vl_answer_start(double chunkSeeds) {
  answer.reset();
  if (!request) return 0;
  answer.emplace(*request, static_cast<int64_t>(chunkSeeds));
  return static_cast<double>(answer->Chunks());
}
EMSCRIPTEN_KEEPALIVE int vl_answer_add(double index, const int32_t* pairs,
                                       uint32_t count) {
  if (!answer) return 0;
  std::vector<TChunkedAnswer::TRow> rows;
  for (uint32_t i = 0; i < count; ++i)
    rows.emplace_back(pairs[2 * i], pairs[2 * i + 1]);
  answer->Add(static_cast<int64_t>(index), rows);
  return answer->Known() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const int32_t* vl_answer_rows(uint32_t* count) {
  found.clear();
  if (answer)
    for (const auto& [seed, value] : answer->Rows()) {
      found.push_back(seed);
      found.push_back(value);
    }
  *count = static_cast<uint32_t>(found.size() / 2);
  return found.data();
}
// Whether the cap of matches kept cut the rows; seeds searched so far; the
// K-th's value with top once K are kept (vl_answer_has_kth).
EMSCRIPTEN_KEEPALIVE int vl_answer_full() { return answer && answer->Full(); }
EMSCRIPTEN_KEEPALIVE double vl_answer_searched() {
  return answer ? static_cast<double>(answer->Searched()) : 0;
}
EMSCRIPTEN_KEEPALIVE int vl_answer_has_kth() {
  return answer && answer->Kth() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int vl_answer_kth() {
  return answer ? answer->Kth().value_or(0) : 0;
}

// The rows `vorlune-cli find --shape` prints for `count` seeds found by the
// last search started, in their order, as CSV (the distance column when
// the search has one), in *size bytes: the results saved as the tool's own
// file, which opens again as a seed list.
EMSCRIPTEN_KEEPALIVE const uint8_t* vl_found_csv(const int32_t* seeds,
                                                 uint32_t count,
                                                 uint32_t* size) {
  std::string text;
  if (request) {
    text = StatsHeader(TOutputFormat::Csv, true, request->Distance(),
                       request->RankColumn());
    TSeedMatcher rows(request->Filter, true);
    for (uint32_t i = 0; i < count; ++i)
      if (std::optional<TMapStats> stats = rows.Match(seeds[i])) {
        if (!request->Distance()) stats->Distance.reset();
        RankKeyOf(*request, *stats);
        text += StatsRow(*stats, TOutputFormat::Csv);
      }
  }
  bytes.assign(text.begin(), text.end());
  *size = static_cast<uint32_t>(bytes.size());
  return bytes.data();
}

}  // extern "C"
