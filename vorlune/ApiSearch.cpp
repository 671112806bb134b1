// The C API's search: a request in the tool's texts, made and checked by
// the one request every program uses, run by the one driver.
#include <string>
#include <vector>

#include "picture/SketchFile.h"
#include "search/SearchDriver.h"
#include "search/SearchError.h"
#include "search/SearchRequest.h"
#include "vorlune/ApiCall.h"
#include "vorlune/vorlune.h"

using namespace vorlune_api;

namespace {

// A null text in the request counts as an empty one; std::string itself must not be made from
// null.
std::string TextOf(const char* text) { return text ? text : ""; }

// A null array or null entries are skipped, not refused, so the result can be shorter than count.
std::vector<std::string> TextsOf(const char* const* texts, size_t count) {
  std::vector<std::string> out;
  for (size_t i = 0; i < count; ++i)
    if (texts && texts[i]) out.emplace_back(texts[i]);
  return out;
}

}  // namespace

extern "C" vorlune_status vorlune_search(const vorlune_request* r,
                                         vorlune_row_fn onRow,
                                         vorlune_progress_fn onProgress,
                                         void* user, const volatile int* stop) {
  return Call([&] {
    if (!r || !onRow) return Fail(VORLUNE_BAD_ARGUMENT, "a null pointer");
    TSearchTexts texts;
    texts.Range = TextOf(r->range);
    texts.Min = TextsOf(r->min, r->min_count);
    texts.Max = TextsOf(r->max, r->max_count);
    texts.Like = TextOf(r->like);
    texts.Within = TextOf(r->within);
    texts.Nearest = TextOf(r->nearest);
    texts.Limit = TextOf(r->limit);
    texts.Threads = TextOf(r->threads);
    texts.Top = TextOf(r->top);
    texts.By = TextOf(r->by);
    texts.Shape = r->shape != 0;
    TSearchRequest request;
    try {
      // A sketch is read only when a file is named. An unreadable one gives VORLUNE_CANNOT_READ, a
      // wrong request VORLUNE_BAD_REQUEST, hence the two handlers.
      std::shared_ptr<const TSketch> sketch;
      if (r->shape_of && *r->shape_of)
        sketch = std::make_shared<const TSketch>(ReadSketch(r->shape_of));
      request = SearchRequestOf(texts, sketch);
    } catch (const TSketchError& e) {
      return Fail(VORLUNE_CANNOT_READ, e.what());
    } catch (const TSearchError& e) {
      return Fail(VORLUNE_BAD_REQUEST, e.what());
    }
    bool stopped = false;
    // The row is a local copy, so its pointer is good only until onRow returns. Once onRow asks to
    // stop, the flag stays set.
    const auto give = [&](const TMapStats& stats) {
      const vorlune_stats row = StatsOf(stats);
      if (onRow(&row, user) != 0) stopped = true;
      return !stopped;
    };
    TSearchDriver driver(request);
    driver.OnRows = [&](std::span<const TMapStats> rows, int64_t) {
      // In a ranked search a later seed may still push out an earlier one, so no row is given
      // until the run is over.
      if (request.Ranked()) return !(stop && *stop);
      for (const TMapStats& stats : rows)
        if (!give(stats)) return false;
      return !(stop && *stop);
    };
    driver.OnProgress = [&](const TSearchProgress& p) {
      // Looked at first, so that onProgress is not called once the caller has raised the flag.
      if (stop && *stop) return false;
      if (onProgress && onProgress(p.Searched, p.Total, p.Matches, user) != 0) {
        stopped = true;
        return false;
      }
      return true;
    };
    const bool complete = driver.Run();
    // The flags are tested besides Run's result, so a stop asked for at the very end still counts.
    if (!complete || stopped || (stop && *stop))
      return Fail(VORLUNE_STOPPED, "the search was stopped");
    // Reached only by a completed search: a ranked one that was stopped gives no rows at all.
    if (request.Ranked())
      for (const TMapStats& stats : driver.Kept())
        if (!give(stats))
          return Fail(VORLUNE_STOPPED, "the search was stopped");
    return VORLUNE_OK;
  });
}
