// Fuzz target: the conditions of `find --where` (search/Where.h). Any text
// is a condition or a BadWhere TSearchError naming a column within it; a
// condition's one text reads back as the same condition, whose text it is.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "search/SearchError.h"
#include "search/Where.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TCondition condition;
  try {
    condition = ParseWhere(text);
  } catch (const TSearchError& e) {
    if (e.Fault != TSearchError::BadWhere || e.Low < 1 ||
        e.Low > static_cast<int64_t>(size) + 1) {
      std::fprintf(stderr, "a refusal of another kind or column: %s\n",
                   e.what());
      std::abort();
    }
    return 0;
  }
  const std::string once = WhereText(condition);
  if (!(ParseWhere(once) == condition) || WhereText(ParseWhere(once)) != once) {
    std::fprintf(stderr, "'%s' does not read back as itself\n", once.c_str());
    std::abort();
  }
  return 0;
}
