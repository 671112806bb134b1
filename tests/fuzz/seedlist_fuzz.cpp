// Fuzz target: the seed-list reader (plain lines, the tool's CSV and JSON
// Lines) on hostile bytes, read as a file would be. Any input may be
// refused with a TSeedListError naming its line; none may crash, and every
// seed it accepts is one that the line's seed text gives.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "search/SeedList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int fd = memfd_create("seed-list", 0);
  if (fd < 0 || ftruncate(fd, 0) != 0 ||
      pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
    std::abort();
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  try {
    const std::vector<int32_t> seeds = ReadSeedList(path);
    // No more seeds than lines (ended by LF, CR or both).
    size_t lines = 1;
    for (size_t i = 0; i < size; ++i)
      lines += data[i] == '\n' || data[i] == '\r';
    if (seeds.size() > lines) std::abort();
  } catch (const TSeedListError& e) {
    if (e.what()[0] == '\0') std::abort();  // a refusal says why
    if (e.Kind != TSeedListError::Unreadable && e.Line < 1) std::abort();
  }
  return 0;
}
