#include <vector>

#include "cli/Command.h"
#include "cli/Commands.h"
#include "cli/Errors.h"
#include "cli/Output.h"
#include "cli/Progress.h"
#include "core/GenMap.h"
#include "core/MapStats.h"
#include "core/Shape.h"
#include "search/SeedList.h"

int RunStats(const std::vector<std::string>& args) {
  TCommand command(
      "stats",
      "Prints, for each seed, the number of cells of each terrain class and "
      "the CRC-32 of the map's 6144 terrain bytes (column by column).",
      "\nExamples:\n"
      "  vorlune-cli stats 0 1\n"
      "  vorlune-cli stats --format json 0..9\n"
      "  vorlune-cli stats -1 -10..-5\n"
      "  vorlune-cli stats --seeds-from favourites.txt\n"
      "  vorlune-cli stats --shape 0..9\n");
  std::vector<std::string> texts;
  std::string formatText;
  command.App
      .add_option("SEED", texts,
                  "Seeds (12, -5, $1F, 0x1f) or ranges A..B, both "
                  "ends included.")
      ->type_name("");
  std::string listPath;
  command.App
      .add_option("--seeds-from", listPath,
                  "Also the seeds listed in FILE (- for standard input), in "
                  "its order: one seed a line, or the CSV or JSON output of "
                  "find or stats (their seeds); blank lines and lines "
                  "starting with # are skipped.")
      ->type_name("FILE");
  bool shape = false;
  command.App.add_flag("--shape", shape,
                       "Four more columns, the shape of the land (land being "
                       "every class but sea): islands (4-connected pieces of "
                       "land), largest_land (cells of the largest), lakes "
                       "(4-connected pieces of sea touching no edge of the "
                       "map), coast (land cells with sea among their 4 "
                       "neighbours).");
  AddFormatOption(command.App, formatText);
  if (!command.Parse(args)) return ExitOk;

  const TOutputFormat format = FormatOf(formatText);
  TGivenSeeds seeds;
  if (listPath.empty() || !texts.empty()) seeds = RequiredSeeds(texts, "stats");
  if (!listPath.empty())
    for (const int32_t seed : ReadSeedList(listPath)) {
      seeds.Ranges.push_back({seed, seed});
      ++seeds.Total;
    }

  std::string out = StatsHeader(format, shape);
  TProgress progress("measured", seeds.Total);
  int64_t done = 0;
  // Maps a batch at a time, rows in the order of the seeds.
  constexpr size_t kBatch = TBatchClassifier::kLanes;
  std::vector<TGenMap> maps(kBatch);
  std::vector<int32_t> batch;
  const auto flush = [&] {
    GenerateMany(batch, maps);
    for (size_t i = 0; i < batch.size(); ++i) {
      TMapStats stats = MapStatsOf(maps[i], batch[i]);
      if (shape) stats.Shape = ShapeOfTerrain(maps[i]);
      out += StatsRow(stats, format);
    }
    if (out.size() > 1 << 16) {
      WriteOut(out);
      out.clear();
    }
    done += static_cast<int64_t>(batch.size());
    progress.Update(done);
    batch.clear();
  };
  for (const TSeedRange& range : seeds.Ranges)
    for (int64_t seed = range.First; seed <= range.Last; ++seed) {
      batch.push_back(static_cast<int32_t>(seed));
      if (batch.size() == kBatch) flush();
    }
  flush();
  progress.Finish();
  WriteOut(out);
  return ExitOk;
}
