// Fuzz target: what `find --by` ranks by (search/SearchRequest.h
// RankingOf, search/Score.h). Any text is a ranking or a BadMeasure
// TSearchError, a score's naming a column within it; a ranking's one text
// reads back as the same ranking, whose text it is.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "search/SearchError.h"
#include "search/SearchRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TSearchRequest request;
  try {
    SetRanking(request, RankingOf(text));
  } catch (const TSearchError& e) {
    if (e.Fault != TSearchError::BadMeasure || e.Low < 0 ||
        e.Low > static_cast<int64_t>(size) + 1) {
      std::fprintf(stderr, "a refusal of another kind or column: %s\n",
                   e.what());
      std::abort();
    }
    return 0;
  }
  const std::string once = RankingText(request);
  TSearchRequest again;
  SetRanking(again, RankingOf(once));
  if (RankingText(again) != once || again.Score != request.Score ||
      again.By != request.By || again.Fewest != request.Fewest ||
      again.Rarest != request.Rarest) {
    std::fprintf(stderr, "'%s' does not read back as itself\n", once.c_str());
    std::abort();
  }
  return 0;
}
