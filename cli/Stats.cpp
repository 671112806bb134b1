#include <memory>

#include "CliCommon.h"
#include "Progress.h"

int RunStats(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Prints, for each seed, the number of cells of each terrain class and "
      "the CRC-32 of the map's 6144 terrain bytes (column by column).");
  parser.addPositionalArgument(
      "seeds", "Seeds (12, -5, $1F, 0x1f) or ranges A..B, both ends included.",
      "SEED...");
  parser.addOption(FormatOption);
  if (auto done = ParseCommand(parser, args,
                               "\nExamples:\n"
                               "  vorlune-cli stats 0 1\n"
                               "  vorlune-cli stats --format json 0..9\n"
                               "  vorlune-cli stats -- -1 -10..-5\n"))
    return *done;

  const auto format = FormatOf(parser);
  if (!format) return ExitUsage;
  const auto seeds = RequiredSeeds(parser, "stats");
  if (!seeds) return ExitUsage;

  std::string out = StatsHeader(*format);
  auto map = std::make_unique<TGenMap>();
  TProgress progress("measured", seeds->Total);
  int64_t done = 0;
  for (const TSeedRange& range : seeds->Ranges) {
    for (int64_t seed = range.First; seed <= range.Last; ++seed) {
      map->Clear();
      map->Generate(static_cast<int32_t>(seed));
      out += StatsRow(MapStatsOf(*map, static_cast<int32_t>(seed)), *format);
      if (out.size() > 1 << 16) {
        if (!WriteStdout(out.data(), out.size())) return ExitFailure;
        out.clear();
      }
      progress.Update(++done);
    }
  }
  progress.Finish();
  if (!WriteStdout(out.data(), out.size()) || std::fflush(stdout) != 0)
    return ExitFailure;
  return ExitOk;
}
