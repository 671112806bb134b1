/*
 * Turns seeds into maps and writes a row of measures for each, as CSV, JSON lines or readable
 * text. RunStats parses the options, loads the census if shares are wanted, and then feeds seeds
 * by index to its local `measure`, which cuts them into blocks for worker threads. A block's maker
 * generates maps a batch at a time and formats them into a string of its own through `rowOf`. The
 * finished strings come back in order and gather in `out`, which is written out whenever it grows
 * large and once more at the end. Seeds from the arguments come first, then those of a list file
 * or of a list on standard input.
 */
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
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
#include "search/OrderedSearch.h"
#include "search/SearchRequest.h"
#include "search/SeedList.h"

namespace {

// The row with the shares of each measure added at its end.
std::string WithRarity(std::string row, const std::vector<TRarity>& rarity,
                       TOutputFormat format) {
  const bool json = format == TOutputFormat::Json;
  // Cuts the row's closing characters so that columns can be appended, and the return puts them
  // back. The row must therefore arrive with exactly this ending.
  row.resize(row.size() - (json ? 2 : 1));  // "}\n" or "\n"
  // A share of at most 1 prints as 14 characters, so a JSON pair takes 53 plus twice the name's
  // length. Names of up to 21 characters fit with the final NUL; snprintf would cut a longer one
  // and break the JSON.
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
    // A comma goes before a digit when the digits left, itself included, are a multiple of three.
    // For 33600000 (8 digits) that is at i = 2 and i = 5; the test i > 0 keeps 600 from becoming
    // ",600".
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
    // Measures are numbered with the terrain classes first, and those after them are read from the
    // shape. Without a shape the line ends here, before *stats.Shape would be read.
    if (m >= TerrainClassCount && !stats.Shape) break;
    const int value = m < TerrainClassCount
                          ? stats.Counts[static_cast<size_t>(m)]
                          : MeasureOf(*stats.Shape, m);
    row += std::string(m ? ", " : " ") + MeasureNames[m] + " " +
           std::to_string(value);
  }
  row += "\n";
  if (!rarity) return row;
  // Sorted as a copy, since the caller's shares stay in measure order. The stable sort keeps
  // equally rare measures in that order too, so the output does not vary between runs.
  std::vector<TRarity> rarest = *rarity;
  std::stable_sort(rarest.begin(), rarest.end(),
                   [](const TRarity& a, const TRarity& b) {
                     return a.Rarest() < b.Rarest();
                   });
  // The minimum matters when there are fewer than three: a plain resize to 3 would add empty
  // entries, which would then be printed.
  rarest.resize(std::min<size_t>(rarest.size(), 3));
  row += "  rarest:";
  for (size_t i = 0; i < rarest.size(); ++i) {
    const TRaritySaid said = SayRarity(rarest[i]);
    const TRarity& r = rarest[i];
    // The wording falls back in steps: the exact number of worlds if SayRarity gives one, else
    // "about 1 world in N", else that the value lies beyond any world counted.
    row += std::string(i ? "; " : " ") + MeasureNames[r.Measure] +
           (said.Most ? " top " : " bottom ") + said.Percent + " % (" +
           (said.Exactly
                ? Grouped(*said.Exactly) + " of " + Grouped(r.Worlds) +
                      " worlds " + (*said.Exactly == 1 ? "has " : "have ") +
                      std::to_string(r.Value) +
                      (said.Most ? " or more" : " or less")
            : said.OneIn ? "about 1 world in " + Grouped(*said.OneIn)
            : said.Most  ? "more than any world counted"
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
                       "More columns, the shape of the land (land being "
                       "every class but sea): islands (4-connected pieces of "
                       "land), largest_land (cells of the largest), lakes "
                       "(4-connected pieces of sea touching no edge of the "
                       "map), coast (land cells with sea among their 4 "
                       "neighbours); where the largest piece lies: "
                       "largest_land_x and largest_land_y (the mean of its "
                       "cells' x and y, rounded, a half up), largest_land_x0, "
                       "_x1, _y0, _y1 (its first and last column and row); "
                       "continents (pieces of at least 256 cells).");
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
  std::string threadsText;
  AddThreadsOption(command.App, threadsText);
  // When Parse returns false the command is over with success, before the census or any list is
  // read.
  if (!command.Parse(args)) return ExitOk;
  const unsigned threads = threadsText.empty()
                               ? UsableProcessors()
                               : static_cast<unsigned>(CountOf(
                                     "threads", threadsText, 1, kMaxThreads));
  const std::optional<TCensus> census =
      rarity ? std::optional<TCensus>(LoadCensus(censusPath, "--rarity"))
             : std::nullopt;
  // The shares cover the shape measures as well, so --rarity needs the shape. This must be settled
  // before the header is made and before `rowOf` reads the flag, or columns and rows would
  // disagree.
  shape = shape || rarity;

  const bool text = formatText == "text";
  const TOutputFormat format = text ? TOutputFormat::Csv : FormatOf(formatText);
  // CSV rows have no place for notes, so they are not collected for that format.
  const bool keepNotes = text || format == TOutputFormat::Json;
  TGivenSeeds seeds;
  // Seeds among the arguments may be left out only when a list is named; `seeds` then stays empty.
  if (listPath.empty() || !texts.empty()) seeds = RequiredSeeds(texts, "stats");
  // A list on standard input is measured as it comes.
  const bool streamed = listPath == "-";
  std::vector<int32_t> listed;
  TSeedNotes notes;  // by place in `listed`, or in a streamed batch
  if (!listPath.empty() && !streamed)
    listed = *ReadSeedList(listPath, {}, keepNotes ? &notes : nullptr);

  std::string out = text ? std::string() : StatsHeader(format, shape);
  if (census && format == TOutputFormat::Csv && !text) {
    // Removes the header's newline to append two columns per measure. WithRarity writes CSV shares
    // without names, so this order must match the order of the shares RarityOf returns.
    out.pop_back();
    for (const char* name : MeasureNames)
      out += std::string(",") + name + "_at_least," + name + "_at_most";
    out += "\n";
  }
  // The length of a streamed list is not known beforehand, so its total is given as -1.
  TProgress progress(
      "measured",
      streamed ? -1 : seeds.Total + static_cast<int64_t>(listed.size()));
  // Worlds finished by earlier calls of `measure`, so that progress keeps rising from one streamed
  // batch to the next.
  int64_t done = 0;
  // The row of one world, in the format asked for.
  const auto rowOf = [&](const TGenMap& map, int32_t seed,
                         std::string_view note, std::string& rows) {
    TMapStats stats = MapStatsOf(map, seed);
    if (shape) stats.Shape = ShapeOfTerrain(map);
    const std::optional<std::vector<TRarity>> shares =
        census ? std::optional(RarityOf(*census, stats)) : std::nullopt;
    if (text) {
      rows += TextRow(stats, note, shares ? &*shares : nullptr);
      return;
    }
    std::string row = StatsRow(stats, format);
    if (shares) row = WithRarity(std::move(row), *shares, format);
    rows += format == TOutputFormat::Json
                ? JsonRowWithNote(std::move(row), note)
                : row;
  };
  // Measures `count` worlds, the i-th seed seedAt(i) with its note
  // noteAt(i), in blocks on the threads, their rows written in order.
  const auto measure =
      [&](int64_t count, const std::function<int32_t(int64_t)>& seedAt,
          const std::function<std::string_view(int64_t)>& noteAt) {
        constexpr int64_t kBlock = 8 * TBatchClassifier::kLanes;
        // Rounded up, so a short last block counts: with 32 lanes a block is 256 worlds, and 600
        // worlds make 3 blocks. A count of 0 makes none.
        const int64_t blocks = (count + kBlock - 1) / kBlock;
        const auto newMaker = [&]() -> TMakerOf<std::string> {
          // One buffer of maps per maker, reused from block to block. It is captured by value
          // because this local ends when newMaker returns, while the maker lives on.
          auto maps = std::make_shared<std::vector<TGenMap>>(
              static_cast<size_t>(TBatchClassifier::kLanes));
          return [&, maps](int64_t block, const std::atomic<bool>&) {
            std::string rows;
            std::vector<int32_t> batch;
            const int64_t first = block * kBlock;
            const int64_t last = std::min(count, first + kBlock);
            for (int64_t i = first; i < last; i += TBatchClassifier::kLanes) {
              batch.clear();
              for (int64_t j = i;
                   j < std::min(last, i + TBatchClassifier::kLanes); ++j)
                batch.push_back(seedAt(j));
              GenerateMany(batch, *maps);
              // Bounded by the batch, not the buffer: the last batch may be short, and the maps
              // after it still hold earlier worlds.
              for (size_t k = 0; k < batch.size(); ++k)
                rowOf((*maps)[k], batch[k], noteAt(i + static_cast<int64_t>(k)),
                      rows);
            }
            return std::optional<std::string>(std::move(rows));
          };
        };
        int64_t taken = 0;
        RunInOrderOf<std::string>(
            blocks, threads, newMaker,
            [&](std::string&& rows) {
              out += rows;
              // Rows are gathered to about 64 KiB before writing, to save many small writes. What
              // remains stays in `out` for the caller to write.
              if (out.size() > 1 << 16) {
                WriteOut(out);
                out.clear();
              }
              // Capped because the last block may be short: the third block of 600 worlds would
              // otherwise report 768.
              const int64_t measured = std::min(count, ++taken * kBlock);
              progress.Update(done + measured);
              return true;
            },
            [] { return true; });
        done += count;
      };
  // The seeds given, range after range, then the list's.
  std::vector<int64_t> startOf;  // the place of each range's first seed
  int64_t given = 0;
  // Ranges are kept as ranges and not expanded, so even all 2^32 seeds take no memory here.
  for (const TSeedRange& range : seeds.Ranges) {
    startOf.push_back(given);
    given += range.Last - range.First + 1;
  }
  measure(
      given + static_cast<int64_t>(listed.size()),
      [&](int64_t i) {
        if (i >= given) return listed[static_cast<size_t>(i - given)];
        // Finds the last range starting at or before i. With 0..9 and -5..-1, startOf is {0, 10};
        // for i = 12 upper_bound gives the end, so r is 1 and the seed is -5 + 2 = -3.
        const size_t r = static_cast<size_t>(
            std::upper_bound(startOf.begin(), startOf.end(), i) -
            startOf.begin() - 1);
        return static_cast<int32_t>(seeds.Ranges[r].First + (i - startOf[r]));
      },
      [&](int64_t i) {
        // Notes are numbered by place in the list, hence the shift by `given`; seeds from the
        // arguments have none.
        return i >= given ? notes.Find(i - given) : std::string_view();
      });
  if (streamed) {
    TSeedListFeed feed(listPath);
    std::vector<int32_t> came;
    // `came` and `notes` are refilled for every batch, and `measure` reads them through
    // references, so it must have finished before the next call of Next.
    while (feed.Next(came, 1 << 14, {}, keepNotes ? &notes : nullptr)) {
      measure(
          static_cast<int64_t>(came.size()),
          [&](int64_t i) { return came[static_cast<size_t>(i)]; },
          [&](int64_t i) { return notes.Find(i); });
      // Written after each batch, however small, so that whoever feeds the list sees its rows
      // before sending more.
      WriteOut(out);
      out.clear();
    }
  }
  progress.Finish();
  // Writes the rows below the size limit, and the header when no row was ever written.
  WriteOut(out);
  return ExitOk;
}
