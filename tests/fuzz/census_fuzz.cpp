// Fuzz target: the census reader (every surface reads a census for rarity)
// on hostile bytes, as a file would give them. Any input may be refused
// with a TSearchError saying why; none may crash or overflow, and a census
// it accepts has shares in 0 ... 1 and formats to a file that reads back
// to the same counts.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "search/Census.h"
#include "search/SearchError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int fd = memfd_create("census", 0);
  if (fd < 0 || ftruncate(fd, 0) != 0 ||
      pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
    std::abort();
  try {
    const TCensus census = ReadCensus("/proc/self/fd/" + std::to_string(fd));
    for (int m = 0; m < MeasureCount; ++m)
      for (const int value : {-1, 0, 3000, TCensus::kValues}) {
        const double least = census.AtLeast(m, value),
                     most = census.AtMost(m, value);
        if (!(least >= 0 && least <= 1 && most >= 0 && most <= 1)) std::abort();
      }
    const TCensus again = ParseCensus(census.Format());
    if (again.Histogram != census.Histogram || again.Next != census.Next ||
        again.Format() != census.Format())
      std::abort();
  } catch (const TSearchError& e) {
    if (e.what()[0] == '\0') std::abort();  // a refusal says why
  }
  return 0;
}
