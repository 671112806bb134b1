#include <unistd.h>

#include <algorithm>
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
#include "core/Measures.h"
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

// A number with its thousands grouped: 33,600,000.
std::string Grouped(int64_t n) {
  std::string digits = std::to_string(n < 0 ? -n : n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return (n < 0 ? "-" : "") + out;
}

// A world for reading in a terminal: its seed and note, its measures, and
// with the census its three rarest measures in the windows' words.
std::string TextRow(const TMapStats& stats, std::string_view note,
                    const std::vector<TRarity>* rarity) {
  std::string row = std::to_string(stats.Seed);
  if (!note.empty()) row += "  # " + std::string(note);
  row += "\n ";
  for (int m = 0; m < MeasureCount; ++m) {
    if (m >= TerrainClassCount && !stats.Shape) break;
    const int value = m < TerrainClassCount
                          ? stats.Counts[static_cast<size_t>(m)]
                          : MeasureOf(*stats.Shape, m);
    row += std::string(m ? ", " : " ") + MeasureNames[m] + " " +
           std::to_string(value);
  }
  row += "\n";
  if (!rarity) return row;
  std::vector<TRarity> rarest = *rarity;
  std::stable_sort(rarest.begin(), rarest.end(),
                   [](const TRarity& a, const TRarity& b) {
                     return a.Rarest() < b.Rarest();
                   });
  rarest.resize(std::min<size_t>(rarest.size(), 3));
  row += "  rarest:";
  for (size_t i = 0; i < rarest.size(); ++i) {
    const TRaritySaid said = SayRarity(rarest[i]);
    row += std::string(i ? "; " : " ") + MeasureNames[rarest[i].Measure] +
           (said.Most ? " top " : " bottom ") + said.Percent + " % (" +
           (said.OneIn  ? "about 1 world in " + Grouped(*said.OneIn)
            : said.Most ? "more than any world counted"
                        : "less than any world counted") +
           ")";
  }
  return row + "\n";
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
  AddSeedArguments(command.App, texts);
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
  formatText = "csv";
  command.App
      .add_option("--format", formatText,
                  "Output as csv (the default), json (one object per line) "
                  "or text (for reading: a world's measures on a line, and "
                  "with --rarity its three rarest measures in words). json "
                  "and text keep the notes of a --seeds-from list.")
      ->type_name("csv|json|text");
  if (!command.Parse(args)) return ExitOk;
  const std::optional<TCensus> census =
      rarity ? std::optional<TCensus>(LoadCensus(censusPath)) : std::nullopt;
  shape = shape || rarity;

  const bool text = formatText == "text";
  const TOutputFormat format = text ? TOutputFormat::Csv : FormatOf(formatText);
  const bool keepNotes = text || format == TOutputFormat::Json;
  TGivenSeeds seeds;
  if (listPath.empty() || !texts.empty()) seeds = RequiredSeeds(texts, "stats");
  // A list on standard input is measured as it comes.
  const bool streamed = listPath == "-";
  std::vector<int32_t> listed;
  TSeedNotes notes;  // by place in `listed`, or in a streamed batch
  if (!listPath.empty() && !streamed)
    listed = *ReadSeedList(listPath, {}, keepNotes ? &notes : nullptr);

  std::string out = text ? std::string() : StatsHeader(format, shape);
  if (census && format == TOutputFormat::Csv && !text) {
    out.pop_back();
    for (const char* name : MeasureNames)
      out += std::string(",") + name + "_at_least," + name + "_at_most";
    out += "\n";
  }
  TProgress progress(
      "measured",
      streamed ? -1 : seeds.Total + static_cast<int64_t>(listed.size()));
  int64_t done = 0;
  // Maps a batch at a time, rows in the order of the seeds, each with its
  // note (none for a seed given as an argument).
  constexpr size_t kBatch = TBatchClassifier::kLanes;
  std::vector<TGenMap> maps(kBatch);
  std::vector<int32_t> batch;
  std::vector<std::string_view> batchNotes;
  const auto flush = [&] {
    GenerateMany(batch, maps);
    for (size_t i = 0; i < batch.size(); ++i) {
      TMapStats stats = MapStatsOf(maps[i], batch[i]);
      if (shape) stats.Shape = ShapeOfTerrain(maps[i]);
      const std::optional<std::vector<TRarity>> rarity =
          census ? std::optional(RarityOf(*census, stats)) : std::nullopt;
      if (text) {
        out += TextRow(stats, batchNotes[i], rarity ? &*rarity : nullptr);
        continue;
      }
      std::string row = StatsRow(stats, format);
      if (rarity) row = WithRarity(std::move(row), *rarity, format);
      out += format == TOutputFormat::Json
                 ? JsonRowWithNote(std::move(row), batchNotes[i])
                 : row;
    }
    if (out.size() > 1 << 16) {
      WriteOut(out);
      out.clear();
    }
    done += static_cast<int64_t>(batch.size());
    progress.Update(done);
    batch.clear();
    batchNotes.clear();
  };
  const auto add = [&](int32_t seed, std::string_view note) {
    batch.push_back(seed);
    batchNotes.push_back(note);
    if (batch.size() == kBatch) flush();
  };
  for (const TSeedRange& range : seeds.Ranges)
    for (int64_t seed = range.First; seed <= range.Last; ++seed)
      add(static_cast<int32_t>(seed), {});
  for (size_t i = 0; i < listed.size(); ++i)
    add(listed[i], notes.Find(static_cast<int64_t>(i)));
  flush();
  if (streamed) {
    TSeedListFeed feed(listPath);
    std::vector<int32_t> came;
    while (feed.Next(came, 1 << 14, {}, keepNotes ? &notes : nullptr)) {
      for (size_t i = 0; i < came.size(); ++i)
        add(came[i], notes.Find(static_cast<int64_t>(i)));
      flush();
      WriteOut(out);
      out.clear();
    }
  }
  progress.Finish();
  WriteOut(out);
  return ExitOk;
}
