// The same as the C program, in C++ over vorlune.hpp: the stats rows of
// seeds, then a search's rows, as `vorlune-cli stats --shape` and `find
// --shape` print them; and a search's stop flag, an export and a bad seed
// text, checked on the way.
//   worlds SEED... -- RANGE [MIN...]
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>
#include <vorlune/vorlune.hpp>

namespace {

void Print(const vorlune::Stats& s) {
  std::printf("%d,%d,%d,%d,%d,%d,%d,%08x,%d,%d,%d,%d\n", s.seed, s.counts[0],
              s.counts[1], s.counts[2], s.counts[3], s.counts[4], s.counts[5],
              s.checksum, s.islands, s.largest_land, s.lakes, s.coast);
}

const char* kHeader =
    "seed,sea,plain,forest,mountain,ice,desert,checksum,islands,largest_land,"
    "lakes,coast\n";

}  // namespace

int main(int argc, char** argv) try {
  const std::vector<std::string> args(argv + 1, argv + argc);
  size_t i = 0;
  std::fputs(kHeader, stdout);
  for (; i < args.size() && args[i] != "--"; ++i)
    Print(vorlune::stats(vorlune::parse_seed(args[i])));
  if (i + 1 < args.size()) {
    vorlune::Request request;
    request.range = args[i + 1];
    request.min.assign(args.begin() + static_cast<long>(i) + 2, args.end());
    request.shape = true;
    std::fputs(kHeader, stdout);
    for (const vorlune::Stats& row : vorlune::find(request)) Print(row);
  }
  // A bad seed text is an exception with the library's words.
  try {
    vorlune::parse_seed("12x");
    return 1;
  } catch (const vorlune::Error& e) {
    if (e.status() != VORLUNE_BAD_SEED) return 1;
  }
  // A search stopped by its flag says so.
  volatile int stop = 1;
  try {
    vorlune::search(
        {.range = "0..99999999"}, [](const vorlune::Stats&) { return true; },
        {}, &stop);
    return 1;
  } catch (const vorlune::Error& e) {
    if (e.status() != VORLUNE_STOPPED) return 1;
  }
  return vorlune::export_world(5, "svg").size() > 1000 ? 0 : 1;
} catch (const std::exception& e) {
  std::cerr << "worlds: " << e.what() << "\n";
  return 1;
}
