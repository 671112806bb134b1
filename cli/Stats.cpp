#include <unistd.h>

#include <cstdio>
#include <optional>
#include <vector>

#include "cli/Command.h"
#include "cli/Commands.h"
#include "cli/Errors.h"
#include "cli/Output.h"
#include "cli/Progress.h"
#include "core/GenMap.h"
#include "core/MapStats.h"
#include "core/Shape.h"
#include "search/Census.h"
#include "search/SeedList.h"

namespace {

// The census for rarity: the one given, else one of all 2^32 seeds where
// one is, else the shipped one; which, is said on standard error.
TCensus LoadCensus(const std::string& given) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  const std::string program =
      n > 0 ? std::string(self, static_cast<size_t>(n)) : "";
  const auto path =
      CensusFile(given, DataFolders(program.substr(0, program.rfind('/'))));
  if (!path)
    throw TCliError(ExitUsage,
                    "--rarity needs a census: none is installed; make one with "
                    "'vorlune-cli census --sample 67108864 -o census.csv' and "
                    "give it with --census");
  try {
    TCensus census = ReadCensus(*path);
    std::string standing;
    if (!census.Done())
      standing = "; it is unfinished: " + std::to_string(census.Next) + " of " +
                 std::to_string(census.Positions().Count()) + " worlds counted";
    else if (census.ShardCount > 1)
      standing = "; it is only shard " + std::to_string(census.ShardIndex) +
                 "/" + std::to_string(census.ShardCount) + " of it";
    std::fputs(("vorlune-cli: rarity from the census of " + census.Rule.Text() +
                " (" + std::to_string(census.Worlds) + " worlds), " +
                Quoted(*path) + standing + "\n")
                   .c_str(),
               stderr);
    return census;
  } catch (const TSearchError& e) {
    throw TCliError(ExitUsage, e.Message());
  }
}

// The row with the shares of each measure added at its end.
std::string WithRarity(std::string row, const std::vector<TRarity>& rarity,
                       TOutputFormat format) {
  const bool json = format == TOutputFormat::Json;
  row.resize(row.size() - (json ? 2 : 1));  // "}\n" or "\n"
  char text[96];
  for (const TRarity& r : rarity) {
    const char* name = MeasureNames[r.Measure];
    if (json)
      std::snprintf(text, sizeof text,
                    ",\"%s_at_least\":%.12f,\"%s_at_most\":%.12f", name,
                    r.AtLeast, name, r.AtMost);
    else
      std::snprintf(text, sizeof text, ",%.12f,%.12f", r.AtLeast, r.AtMost);
    row += text;
  }
  return row + (json ? "}\n" : "\n");
}

}  // namespace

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
  AddSeedsFromOption(command.App, listPath,
                     "Also measure the seeds listed in FILE");
  bool shape = false;
  command.App.add_flag("--shape", shape,
                       "Four more columns, the shape of the land (land being "
                       "every class but sea): islands (4-connected pieces of "
                       "land), largest_land (cells of the largest), lakes "
                       "(4-connected pieces of sea touching no edge of the "
                       "map), coast (land cells with sea among their 4 "
                       "neighbours).");
  bool rarity = false;
  std::string censusPath;
  command.App.add_flag(
      "--rarity", rarity,
      "Also, for each measure, the columns MEASURE_at_least and "
      "MEASURE_at_most: the shares of the census's worlds whose value is at "
      "least, and at most, this world's (implies --shape).");
  command.App
      .add_option("--census", censusPath,
                  "The census file for --rarity (made by vorlune-cli "
                  "census); "
                  "default: a census of all 2^32 seeds where one is "
                  "installed, else the one shipped with Vorlune.")
      ->type_name("FILE");
  AddFormatOption(command.App, formatText);
  if (!command.Parse(args)) return ExitOk;
  const std::optional<TCensus> census =
      rarity ? std::optional<TCensus>(LoadCensus(censusPath)) : std::nullopt;
  shape = shape || rarity;

  const TOutputFormat format = FormatOf(formatText);
  TGivenSeeds seeds;
  if (listPath.empty() || !texts.empty()) seeds = RequiredSeeds(texts, "stats");
  // A list on standard input is measured as it comes.
  const bool streamed = listPath == "-";
  if (!listPath.empty() && !streamed)
    for (const int32_t seed : ReadSeedList(listPath)) {
      seeds.Ranges.push_back({seed, seed});
      ++seeds.Total;
    }

  std::string out = StatsHeader(format, shape);
  if (census && format == TOutputFormat::Csv) {
    out.pop_back();
    for (const char* name : MeasureNames)
      out += std::string(",") + name + "_at_least," + name + "_at_most";
    out += "\n";
  }
  TProgress progress("measured", streamed ? -1 : seeds.Total);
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
      std::string row = StatsRow(stats, format);
      if (census)
        row = WithRarity(std::move(row), RarityOf(*census, stats), format);
      out += row;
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
  if (streamed) {
    TSeedListFeed feed(listPath);
    std::vector<int32_t> came;
    while (feed.Next(came, 1 << 14)) {
      for (const int32_t seed : came) {
        batch.push_back(seed);
        if (batch.size() == kBatch) flush();
      }
      flush();
      WriteOut(out);
      out.clear();
    }
  }
  progress.Finish();
  WriteOut(out);
  return ExitOk;
}
