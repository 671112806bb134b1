// Fuzz target: the text of a search (search/SearchText.h), as a link or a
// file gives it. Any text is refused with a TSearchError, or is a search
// whose one text reads back as a search of the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "search/SearchError.h"
#include "search/SearchRequest.h"
#include "search/SearchText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string once;
  try {
    once = SearchText(SearchRequestOf(SearchTextsOf(text)));
  } catch (const TSearchError&) {
    return 0;
  }
  try {
    const std::string twice = SearchText(SearchRequestOf(SearchTextsOf(once)));
    if (twice != once) {
      std::fprintf(stderr, "'%s' reads back as '%s'\n", once.c_str(),
                   twice.c_str());
      std::abort();
    }
  } catch (const TSearchError& e) {
    std::fprintf(stderr, "'%s', a search's own text, is refused: %s\n",
                 once.c_str(), e.what());
    std::abort();
  }
  return 0;
}
