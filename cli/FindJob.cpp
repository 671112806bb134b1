/*
 * Declares the options of `find` and turns their texts into a checked TFindJob, which in turn
 * yields the signature a checkpoint is tied to. The parser fills TFindOptions mostly with plain
 * strings, and FindJobOf converts them, so a bad value is reported in the tool's own words. With
 * --search, the file's texts are put into a copy of the options and FindJobOf runs again on that
 * copy. Errors of the search library pass through UsageError, which restores the dashes of option
 * names. FindJobOf settles the full range or list first and cuts out the shard's slice last.
 */
#include "cli/FindJob.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <tuple>

#include "cli/Command.h"
#include "cli/Errors.h"
#include "core/SeedText.h"
#include "io/ReadFile.h"
#include "picture/SketchFile.h"
#include "search/Bounds.h"
#include "search/Score.h"
#include "search/SearchError.h"
#include "search/SearchText.h"
#include "search/SeedList.h"
#include "search/Where.h"

namespace {

// "sea, plain, ...": the names of measures first ... last - 1.
std::string NamesOf(int first, int last) {
  // `last` is exclusive, and both bounds index MeasureNames, where the terrain classes come before
  // the shape measures; equal bounds give an empty string.
  std::string names;
  for (int m = first; m < last; ++m)
    names += (m > first ? ", " : "") + std::string(MeasureNames[m]);
  return names;
}

// Lets FindJobOf read its own numeric options with the same errors as the search's: `option` goes
// in without dashes, and a TSearchError comes out as a TCliError through UsageError.
int64_t CountOption(const std::string& option, const std::string& value,
                    int64_t low, int64_t high) {
  try {
    return CountOf(option, value, low, high);
  } catch (const TSearchError& e) {
    throw UsageError(e);
  }
}

}  // namespace

void AddFindOptions(CLI::App& app, TFindOptions& o) {
  app.add_option("RANGE", o.Range,
                 "Seeds A..B to search, both ends included (seed text as in "
                 "the window: 12, -5, $1F, 0x1f). Default: all 2^32.")
      ->type_name("");
  AddSeedsFromOption(app, o.SeedsFrom,
                     "Search, instead of a RANGE, the seeds listed in FILE");
  app.add_option("--min", o.Min,
                 "At least N of NAME: the cells of a class (" +
                     NamesOf(0, TerrainClassCount) + ") or a shape measure (" +
                     NamesOf(msIslands, MeasureCount) +
                     "; see below); NAME@X0..X1,Y0..Y1 counts within those "
                     "cells only. Repeatable.")
      ->type_name("NAME=N")
      ->allow_extra_args(false);  // one value each time, not the range after it
  app.add_option("--max", o.Max, "At most N of NAME. Repeatable.")
      ->type_name("NAME=N")
      ->allow_extra_args(false);
  app.add_option("--where", o.Where,
                 "Maps for which EXPR holds: comparisons of a measure (as "
                 "--min takes it, NAME or NAME@X0..X1,Y0..Y1) with a count "
                 "(<, <=, =, !=, >=, >), joined by and, or, not and "
                 "parentheses: 'desert >= 150 and (ice <= 10 or islands >= "
                 "30) and not lakes = 0'. With --min and --max, all of them.")
      ->type_name("EXPR");
  app.add_option("--search", o.Search,
                 "The search in FILE, as --print-search writes it (range=A..B; "
                 "where=CONDITION; like=SEED; within=N; nearest=K; top=K; "
                 "by=NAME; limit=K): in place of RANGE and the options that "
                 "say which worlds and which are kept.")
      ->type_name("FILE");
  app.add_flag("--print-search", o.PrintSearch,
               "Print the search's one text, the same on every surface (a "
               "file for --search, the page's link), and search nothing.");
  app.add_option("--shape-of", o.ShapeOf,
                 "Maps like the sketch in FILE (PNG, BMP or PPM; see below) "
                 "...")
      ->type_name("FILE");
  app.add_option("--like", o.Like, "Maps like the map of SEED ...")
      ->type_name("SEED");
  app.add_option("--within", o.Within,
                 "... differing from it in at most N cells.")
      ->type_name("N");
  app.add_option("--nearest", o.Nearest,
                 "... or keep the K maps nearest to it (ties: the smaller "
                 "seed first), printed nearest first when the search ends.")
      ->type_name("K");
  app.add_option("--top", o.Top,
                 "Keep the K matches with the most of the measure of --by, "
                 "printed in rank order when the search ends (ties: the "
                 "first in the range or list first).")
      ->type_name("K");
  app.add_option("--by", o.By,
                 "What --top ranks by: NAME, a class or a shape measure, for "
                 "the most first; -NAME for the least first; rarity, for the "
                 "rarest first (the fewest worlds of the census at least as "
                 "extreme in the world's rarest measure, printed as the "
                 "column rarity_worlds); or a score, a sum of measures with "
                 "whole-number weights such as 'desert + 2 * ice - lakes', "
                 "for the highest first (printed as the column score).")
      ->type_name("MEASURE");
  app.add_option("--census", o.Census,
                 "The census --by rarity ranks by (made by vorlune-cli "
                 "census; default: the one of all 2^32 seeds where there is "
                 "one, else the one installed).")
      ->type_name("FILE");
  app.add_option("--limit", o.Limit,
                 "Stop after the K smallest matching seeds.")
      ->type_name("K");
  AddThreadsOption(app, o.Threads);
  AddShardOption(app, o.Shard, "Search",
                 "the outputs of shards 0 ... N-1, concatenated, are the "
                 "output of the whole search (with --limit: its first K "
                 "rows).");
  // CLI11 refuses a repeated single-value option by default; with TakeLast a second -o replaces
  // the first.
  app.add_option("-o,--output", o.Output,
                 "Write to FILE instead of standard output; it is replaced "
                 "only when the search ends (or, with --checkpoint, written "
                 "as the search goes).")
      ->type_name("FILE")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_option("--checkpoint", o.Checkpoint,
                 "With -o: record progress in FILE regularly and on Ctrl-C or "
                 "SIGTERM; the same command run again resumes where it "
                 "stopped, once it has checked that the output still holds "
                 "what FILE records. One run at a time may use the output.")
      ->type_name("FILE");
  app.add_flag("--quiet", o.Quiet, "No progress line.");
  app.add_flag("--shape", o.Shape,
               "Print the shape measures as four more columns: " +
                   NamesOf(msIslands, MeasureCount) + ".");
  AddFormatOption(app, o.Format);
  // For tests: no group, so not in the help.
  app.add_option("--checkpoint-ms", o.CheckpointMilliseconds)->group("");
  // Both stay text here, like --checkpoint-ms, and get their ranges checked in FindJobOf.
  app.add_option("--block-seeds", o.BlockSeeds)->group("");
  app.add_option("--signal-after", o.SignalAfter)->group("");
}

TCliError UsageError(const TSearchError& e) {
  // Turns a field name into the option's spelling: seeds_from becomes --seeds-from.
  const auto option = [](std::string field) {
    std::replace(field.begin(), field.end(), '_', '-');
    return "--" + field;
  };
  switch (e.Fault) {
    case TSearchError::NotBoth:
      // Keeps what follows the first colon of the library's message, colon included, and rewrites
      // what stands before it. A message ending in ": reason" with the fields like and shape_of
      // gives "find takes --like or --shape-of, not both: reason"; without a colon nothing is
      // appended.
      return {ExitUsage,
              "find takes " + option(e.Field) + " or " + option(e.Other) +
                  ", not both" +
                  e.Message().substr(e.Message().find(':') == std::string::npos
                                         ? e.Message().size()
                                         : e.Message().find(':'))};
    case TSearchError::Needs:
      // Other names what is lacking, not what was given: "by" means that --top came alone, "top"
      // that --by did.
      if (e.Other == "by") return {ExitUsage, "--top K needs --by MEASURE"};
      if (e.Other == "top") return {ExitUsage, "--by needs --top K"};
      return {ExitUsage, e.Other == "within"
                             ? "--like and --shape-of need --within N, "
                               "--nearest K or both"
                             : "--within and --nearest need --like SEED or "
                               "--shape-of FILE"};
    default:
      // An error without a field has no option to blame, so its message stands alone.
      return {ExitUsage, e.Field.empty() ? e.Message()
                                         : option(e.Field) + " " + e.Message()};
  }
}

namespace {

// The job of --search FILE: the file's search, with the options that say
// how it runs and where its rows go.
TFindJob FindJobOfSearchFile(const TFindOptions& o) {
  // These options would compete with what the file says, so the first one given, in this order, is
  // refused by name. Options such as --shard, --threads, --shape, --census and --format are not in
  // the list and carry over through the copy below.
  for (const auto& [given, name] :
       {std::pair{!o.Range.empty(), "RANGE"},
        std::pair{!o.SeedsFrom.empty(), "--seeds-from"},
        std::pair{!o.Min.empty() || !o.Max.empty(), "--min or --max"},
        std::pair{!o.Where.empty(), "--where"},
        std::pair{!o.Like.empty() || !o.ShapeOf.empty(), "a likeness"},
        std::pair{!o.Within.empty() || !o.Nearest.empty(),
                  "--within or --nearest"},
        std::pair{!o.Top.empty() || !o.By.empty(), "--top or --by"},
        std::pair{!o.Limit.empty(), "--limit"}})
    if (given) {
      std::string message = "--search gives the whole search: it takes no ";
      message += name;
      throw TCliError(ExitUsage, message);
    }
  std::string why;
  // The size is capped at kMaxSearchTextBytes. A failure that leaves `why` empty is reported as a
  // missing file.
  const std::optional<std::string> text =
      ReadSmallFile(o.Search, kMaxSearchTextBytes, why);
  if (!text)
    throw TCliError(ExitUsage, "cannot read the search " + Quoted(o.Search) +
                                   ": " + (why.empty() ? "no such file" : why));
  TFindOptions texts = o;
  // FindJobOf sends a non-empty Search back here, so without this the two would call each other
  // forever.
  texts.Search.clear();
  try {
    const TSearchTexts search = SearchTextsOf(*text);
    // Always exactly one entry, so the check for several ranges cannot fire. A file without a
    // range gets all 2^32 seeds written out, from the smallest to the largest 32-bit value.
    texts.Range = {search.Range.empty() ? "-2147483648..2147483647"
                                        : search.Range};
    // Min and Max need no counterpart: the loop above refused them, so they are empty in the copy.
    texts.Where = search.Where;
    texts.Like = search.Like;
    texts.Within = search.Within;
    texts.Nearest = search.Nearest;
    texts.Top = search.Top;
    texts.By = search.By;
    texts.Limit = search.Limit;
  } catch (const TSearchError& e) {
    throw TCliError(ExitUsage, Quoted(o.Search) + " " + e.Message());
  }
  // Outside the try on purpose: only errors in reading the file's text are prefixed with its name,
  // while values refused from here on are reported under their option names.
  return FindJobOf(texts);
}

}  // namespace

TFindJob FindJobOf(const TFindOptions& o) {
  TFindJob job;
  // RANGE is kept as a vector so that surplus ones can be shown: `1..5 7..9` gives "find takes one
  // RANGE, not 1..5 7..9".
  if (o.Range.size() > 1) {
    std::string all;
    for (const std::string& r : o.Range) all += " " + r;
    throw TCliError(ExitUsage, "find takes one RANGE, not" + all);
  }
  if (!o.Range.empty() && !o.SeedsFrom.empty())
    throw TCliError(ExitUsage, "find takes a RANGE or --seeds-from, not both");
  if (!o.Search.empty()) return FindJobOfSearchFile(o);
  // The values go in by position and must follow the order of TSearchTexts; many are strings, so
  // two swapped ones would still compile.
  const TSearchTexts texts{o.Range.empty() ? "" : o.Range.front(),
                           o.Min,
                           o.Max,
                           o.Like,
                           o.Within,
                           o.Nearest,
                           o.Limit,
                           o.Threads,
                           o.Top,
                           o.By,
                           o.Shape,
                           o.Where};
  std::shared_ptr<const TRarityCounts> rarity;
  // The census has to be loaded ahead of the other files because SearchRequestOf takes its counts.
  // Any other --by leaves `rarity` null.
  if (o.By == "rarity")
    rarity = std::make_shared<const TRarityCounts>(
        LoadCensus(o.Census, "--by rarity"));
  try {
    // The sketch file is read last, once every text is known to be right:
    // an empty sketch stands in for it until then.
    job.Search = SearchRequestOf(
        texts, o.ShapeOf.empty() ? nullptr : std::make_shared<const TSketch>(),
        nullptr, rarity);
  } catch (const TSearchError& e) {
    throw UsageError(e);
  }
  // Whole keeps the range before sharding. Search.Range is narrowed only at the end, since a seed
  // list may still replace Whole by positions.
  job.Whole = job.Search.Range;
  if (!o.Shard.empty())
    std::tie(job.ShardIndex, job.ShardCount) = ShardOption(o.Shard);
  job.Format = FormatOf(o.Format);
  job.Output = o.Output;
  job.Checkpoint = o.Checkpoint;
  // `-o -` counts as standard output too, so it is refused along with a missing -o.
  if (!job.Checkpoint.empty() && job.ToStdout())
    throw TCliError(ExitUsage,
                    "--checkpoint needs -o FILE: the output it records");
  // Rows on a terminal and the progress line would overwrite each other.
  job.Quiet = o.Quiet || (job.ToStdout() && isatty(STDOUT_FILENO));
  // The upper bound, 86,400,000 ms, is one day; when the option is absent the default in TFindJob
  // stays.
  if (!o.CheckpointMilliseconds.empty())
    job.CheckpointMilliseconds =
        CountOption("checkpoint-ms", o.CheckpointMilliseconds, 0, 86'400'000);
  if (!o.BlockSeeds.empty())
    job.BlockSeeds = CountOption("block-seeds", o.BlockSeeds, 1, 1 << 20);
  if (!o.SignalAfter.empty()) {  // BLOCKS:SIGNAL
    // "5:15" means 5 blocks, then signal 15. Without a colon the whole text is the block count and
    // the signal's text is empty.
    const size_t colon = o.SignalAfter.find(':');
    job.SignalAfterBlocks =
        CountOption("signal-after", o.SignalAfter.substr(0, colon), 0, 1 << 30);
    job.SignalToSend = static_cast<int>(CountOption(
        "signal-after",
        colon == std::string::npos ? "" : o.SignalAfter.substr(colon + 1), 1,
        64));
  }
  // The output may not be one of the inputs: it is emptied first.
  struct stat output;
  // Device and inode are compared rather than paths, so links and other spellings of the same file
  // are caught too. An output that does not exist yet cannot be an input, so a failing stat skips
  // the check.
  if (!job.ToStdout() && stat(job.Output.c_str(), &output) == 0)
    for (const auto& [option, input] : {std::pair{"--seeds-from", o.SeedsFrom},
                                        std::pair{"--shape-of", o.ShapeOf}}) {
      struct stat st;
      if (!input.empty() && stat(input.c_str(), &st) == 0 &&
          st.st_dev == output.st_dev && st.st_ino == output.st_ino)
        throw TCliError(ExitUsage, "-o " + Quoted(job.Output) + " is " +
                                       option + " " + Quoted(input) +
                                       ", an input of the search; write the "
                                       "rows elsewhere");
    }
  // The files last, the slowest first: every other mistake comes first.
  if (!o.ShapeOf.empty()) {
    // Replaces the empty sketch that SearchRequestOf was given. Signature takes the sketch's
    // checksum, so it must not be called before this.
    try {
      job.Search.Filter.Sketch =
          std::make_shared<const TSketch>(ReadSketch(o.ShapeOf));
    } catch (const TSketchError& e) {
      throw TCliError(ExitUsage, e.what());
    }
  }
  // With a shard or a checkpoint, "-" falls to the branch below and is read whole, because both
  // need the list's length and positions.
  if (o.SeedsFrom == "-" && o.Shard.empty() && job.Checkpoint.empty()) {
    job.Feed = std::make_shared<TSeedListFeed>(o.SeedsFrom);
    // Empty but not null: a non-null List is what marks a list search, in Signature for one. The
    // range 0..-1 holds no position, just as the branch below gives for a list of size 0.
    job.Search.List = std::make_shared<const std::vector<int32_t>>();
    job.Whole = {0, -1};
  } else if (!o.SeedsFrom.empty()) {
    job.Search.List =
        std::make_shared<const std::vector<int32_t>>(ReadSeedList(o.SeedsFrom));
    // Positions, not seeds: a list of 250 seeds gives 0..249.
    job.Whole = {0, static_cast<int64_t>(job.Search.List->size()) - 1};
  }
  // Must follow the branches above, which may have replaced Whole; slicing earlier would cut the
  // seed range instead of the list.
  job.Search.Range = ShardOf(job.Whole, job.ShardIndex, job.ShardCount);
  return job;
}

// Like and limit are written as "-" when absent, whereas nearest, top, bounds, where, shape and
// shape-of are added only when used. Changing a key, its spelling or its order changes the
// signature of the same search, and with it what existing checkpoints are compared to.
TSignature TFindJob::Signature() const {
  TSignature s;
  const auto range = [](int64_t a, int64_t b) {
    return std::to_string(a) + ".." + std::to_string(b);
  };
  // Pads to eight digits, so 0xab becomes 000000ab, unlike the list's CRC below.
  const auto hex = [](uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", v);
    return std::string(text);
  };
  if (Search
          .List) {  // the list itself: its length and the CRC-32 of its seeds,
                    // each as four bytes little-endian on every machine
    const uint32_t crc = SeedListCrc(*Search.List);
    std::ostringstream text;  // the CRC without leading zeros, as ever
    // The size goes in before std::hex and so stays decimal: 12 seeds with CRC 0x00ab12cd give
    // "12:ab12cd".
    text << Search.List->size() << ":" << std::hex << crc;
    s.Add("seeds-from", text.str());
  } else {
    // The whole range, not the shard's slice, so that shards of one search agree here; the shard
    // entry tells them apart.
    s.Add("range", range(Whole.First, Whole.Last));
  }
  s.Add("shard", std::to_string(ShardIndex) + "/" + std::to_string(ShardCount));
  s.Add("format", Format == TOutputFormat::Json ? "json" : "csv");
  for (int c = 0; c < TerrainClassCount; ++c)
    s.Add(TerrainClassNames[c],
          range(Search.Filter.Min[c], Search.Filter.Max[c]));
  s.Add("like",
        Search.Filter.LikeSeed ? std::to_string(*Search.Filter.LikeSeed) : "-");
  s.Add("within", std::to_string(Search.Filter.Within));
  s.Add("limit", Search.Limit ? std::to_string(*Search.Limit) : "-");
  if (Search.Nearest) s.Add("nearest", std::to_string(*Search.Nearest));
  if (Search.Top) {  // one word: a score without its blanks
    s.Add("top", std::to_string(*Search.Top));
    s.Add("by", Search.Score.empty() ? RankingText(Search)
                                     : ScoreText(Search.Score, true));
    // Another census can rank the same worlds differently, so its identity belongs to the search.
    // Rarity must be set whenever Rarest is.
    if (Search.Rarest) {  // the census it ranks by, as one word
      std::string census = Search.Rarity->Id();
      for (char& c : census)
        if (c == ' ') c = '+';
      s.Add("census", census);
    }
  }
  for (const TBound& b : Search.Filter.Bounds) {
    const TRegion& r = b.Region;
    // The region is part of the key and the limits are the value: desert within X 0 to 9 and Y 5
    // to 14, at least 10 and at most 40, becomes desert@0..9,5..14 with 10..40.
    s.Add(std::string(MeasureNames[b.Measure]) + "@" + range(r.X0, r.X1) + "," +
              range(r.Y0, r.Y1),
          range(b.Min, b.Max));
  }
  if (Search.Filter.Where) {  // one word: the text's blanks as '+'
    std::string where = WhereText(*Search.Filter.Where);
    for (char& c : where)
      if (c == ' ') c = '+';
    s.Add("where", where);
  }
  if (Search.Shape) s.AddFlag("shape");
  // The checksum stands for the sketch itself; its path is left out, so moving the file does not
  // change the signature.
  if (Search.Filter.Sketch)
    s.Add("shape-of", hex(Search.Filter.Sketch->Checksum()));
  return s;
}
