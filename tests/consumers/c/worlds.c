/* The stats rows of seeds, as `vorlune-cli stats --shape` prints them,
 * then the rows of a search, as `vorlune-cli find --shape` prints them:
 *   worlds SEED... -- RANGE [MIN...]
 * A program of the library's users, in plain C99. */
#include <stdio.h>
#include <string.h>
#include <vorlune/vorlune.h>

static void print_row(const vorlune_stats* s) {
  printf("%d,%d,%d,%d,%d,%d,%d,%08x,%d,%d,%d,%d\n", s->seed, s->counts[0],
         s->counts[1], s->counts[2], s->counts[3], s->counts[4], s->counts[5],
         (unsigned)s->checksum, s->islands, s->largest_land, s->lakes, s->coast);
}

static int on_row(const vorlune_stats* row, void* user) {
  (void)user;
  print_row(row);
  return 0; /* go on */
}

int main(int argc, char** argv) {
  const char* header =
      "seed,sea,plain,forest,mountain,ice,desert,checksum,islands,"
      "largest_land,lakes,coast\n";
  int i = 1;
  fputs(header, stdout);
  for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
    int32_t seed;
    vorlune_stats stats;
    if (vorlune_parse_seed(argv[i], &seed) != VORLUNE_OK ||
        vorlune_stats_of(seed, &stats) != VORLUNE_OK) {
      fprintf(stderr, "worlds: %s\n", vorlune_last_error());
      return 1;
    }
    print_row(&stats);
  }
  if (i + 1 < argc) {
    vorlune_request request;
    memset(&request, 0, sizeof request);
    request.range = argv[i + 1];
    request.min = (const char* const*)(argv + i + 2);
    request.min_count = (size_t)(argc - i - 2);
    request.shape = 1;
    fputs(header, stdout);
    if (vorlune_search(&request, on_row, NULL, NULL, NULL) != VORLUNE_OK) {
      fprintf(stderr, "worlds: %s\n", vorlune_last_error());
      return 1;
    }
  }
  return 0;
}
