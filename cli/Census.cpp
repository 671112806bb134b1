// vorlune-cli census: how many worlds of a range, a seed list or a sample
// have each value of each measure; sharded, resumable and merged as find is.
#include "search/Census.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <tuple>
#include <utility>

#include "cli/Command.h"
#include "cli/Commands.h"
#include "cli/Errors.h"
#include "cli/FindJob.h"
#include "cli/Interrupts.h"
#include "cli/Output.h"
#include "cli/Progress.h"
#include "core/SeedText.h"
#include "core/Shape.h"
#include "io/SaveFile.h"
#include "search/OrderedSearch.h"
#include "search/SearchRequest.h"
#include "search/SeedList.h"

namespace {

// Holds the option values as typed; an empty string or vector means the option was not given. They
// are parsed in CensusOf and RunCensus, so a bad number is reported there as a usage error.
struct TCensusOptions {
  std::vector<std::string> Range, Merge;
  std::string Sample, SeedsFrom, Shard, Output, Threads, Records, BlockSeeds,
      CheckpointMilliseconds;
  bool Quiet = false;
};

// A census file, or nothing when there is no such file; a file that is no
// census (or no regular file, or too large for one) is an error.
std::optional<TCensus> ReadCensusFile(const std::string& path,
                                      bool mustExist = true) {
  try {
    auto census = ReadCensusIfAny(path);
    // Callers with mustExist may dereference the result without a test, as Merged does. The resume
    // path passes false, because no file yet just means a fresh start.
    if (!census && mustExist)
      throw TCliError(ExitUsage,
                      "cannot read " + Quoted(path) + ": no such file");
    return census;
  } catch (const TSearchError& e) {
    // Errors from the search library become usage errors here, so a bad census file ends the
    // command before any counting.
    throw TCliError(ExitUsage, e.Message());
  }
}

void Write(const TCensus& census, const std::string& output) {
  // With no output name the plain rows are printed. With any name, "-" included, the text is the
  // census format, the one that can be read back to resume or merge.
  const std::string text = output.empty() ? census.Rows() : census.Format();
  if (output.empty() || output == "-") {
    WriteOut(text);
    return;
  }
  // A running count replaces its own checkpoint through this call again and again. The replacement
  // has to be atomic, since a half-written file would lose the progress it is there to keep.
  const TWriteResult r = WriteFileAtomically(
      output, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  if (!r.ok()) ThrowWriteError(r, output);
}

// The census the options ask for, empty, with the seeds it counts.
TCensus CensusOf(const TCensusOptions& o,
                 std::shared_ptr<std::vector<int32_t>>& list) {
  // The list pointer is filled only for --seeds-from and otherwise stays null; Count reads it only
  // for that kind.
  TCensus census;
  // Each test adds 0 or 1, so the sum is the number of sources given. None, two sources, or two
  // RANGE texts are all refused.
  const int given = !o.Range.empty() + !o.Sample.empty() + !o.SeedsFrom.empty();
  if (given != 1 || o.Range.size() > 1)
    throw TCliError(ExitUsage,
                    "census takes one RANGE, --sample N or --seeds-from FILE");
  if (!o.Range.empty()) {
    census.Rule.Seeds = SeedRangesOf(o.Range).front();
  } else if (!o.Sample.empty()) {
    census.Rule.Kind = TCensusRule::Sample;
    const auto n = ParseCount(o.Sample);
    // The cap keeps the promise in the help text. The step is odd, so two sampled seeds can differ
    // by 2^30 or 2^31 modulo 2^32 only if their positions differ by a nonzero multiple of 2^30,
    // which positions below 2^30 cannot.
    if (!n || *n < 1 || *n > (int64_t{1} << 30))
      throw TCliError(
          ExitUsage,
          "--sample takes a number from 1 to 2^30, not " + Quoted(o.Sample));
    census.Rule.Count = *n;
  } else {
    // The whole list is read up front, because its length and CRC go into the rule and positions
    // index into it.
    list = std::make_shared<std::vector<int32_t>>(ReadSeedList(o.SeedsFrom));
    census.Rule.Kind = TCensusRule::List;
    const uint32_t crc = SeedListCrc(*list);
    char id[32];
    // The length and the CRC name the list, so another list, or the same seeds in another order,
    // is told apart on resume or merge. The longest text is 20 digits, a colon, 8 hex digits and
    // the terminator: 30 bytes of the 32.
    std::snprintf(id, sizeof id, "%zu:%08x", list->size(), crc);
    census.Rule.ListId = id;
    census.Rule.Count = static_cast<int64_t>(list->size());
  }
  // Without --shard the census keeps its default index and count.
  if (!o.Shard.empty())
    std::tie(census.ShardIndex, census.ShardCount) = ShardOption(o.Shard);
  if (!o.Records.empty())
    census.KeepRecords(
        static_cast<int>(CountOf("records", o.Records, 0, kMaxRecords)));
  return census;
}

// Counts the shard's positions from census.Next on; false when a signal
// stopped it (the census then holds the blocks counted before).
bool Count(TCensus& census, const std::vector<int32_t>* list, unsigned threads,
           int64_t blockSeeds, int64_t saveMilliseconds,
           const std::string& output, bool quiet) {
  const TSeedRange positions = census.Positions();
  // Next counts positions already done in this shard, not seeds. The start is fixed here because
  // census.Next moves while blocks are being taken, and every block number is relative to this
  // start. As Next is in positions, a resumed run may use another block size.
  const int64_t from = positions.First + census.Next;
  // Rounds up so that a short last block is counted. For positions 0..999999 and blocks of 65536
  // this is 1065535 / 65536 = 16 blocks, the last holding 16960 worlds. An empty span, with Last
  // one below from, gives 0.
  const int64_t blocks = (positions.Last - from + blockSeeds) / blockSeeds;
  const auto seedAt = [&](int64_t at) -> int32_t {
    switch (census.Rule.Kind) {
      case TCensusRule::Sample:
        // The product is taken in unsigned 32 bits, where wrapping is defined. With the step given
        // in the help text, position 1 is seed -1640531535 and position 2 is 1013904226.
        return static_cast<int32_t>(static_cast<uint32_t>(at) * kSampleStep);
      case TCensusRule::List:
        return (*list)[static_cast<size_t>(at)];
      case TCensusRule::Range:
        break;
    }
    // For a range, a position is the offset from its first seed, added in 64 bits before
    // narrowing.
    return static_cast<int32_t>(census.Rule.Seeds.First + at);
  };
  const auto newMaker = [&]() -> TMakerOf<TCensus> {
    // Every maker gets its own buffer of maps, reused from batch to batch, so makers running at
    // once do not overwrite each other's worlds. The shared pointer lets the maker be copied
    // without copying the maps.
    auto maps =
        std::make_shared<std::vector<TGenMap>>(TBatchClassifier::kLanes);
    return [&, maps](int64_t block,
                     const std::atomic<bool>& stop) -> std::optional<TCensus> {
      TCensus part;
      part.KeepRecords(census.Records);
      part.ShardIndex = census.ShardIndex;
      const int64_t first = from + block * blockSeeds;
      // The last block ends where the shard does, not at a full block.
      const int64_t last = std::min(first + blockSeeds - 1, positions.Last);
      std::vector<int32_t> seeds;
      for (int64_t at = first; at <= last; at += TBatchClassifier::kLanes) {
        // A block cut short is dropped whole. Its partial counts never reach the census, so Next
        // never claims worlds that were not added.
        if (stop) return std::nullopt;
        seeds.clear();
        for (int64_t i = at;
             i <= std::min<int64_t>(last, at + TBatchClassifier::kLanes - 1);
             ++i)
          seeds.push_back(seedAt(i));
        GenerateMany(seeds, *maps);
        for (size_t i = 0; i < seeds.size(); ++i) {
          TMapStats stats;
          stats.Seed = seeds[i];
          stats.Counts = TerrainCounts((*maps)[i]);
          stats.Shape = ShapeOfTerrain((*maps)[i]);
          // Worlds are added with their position, not only their seed, because ties among the
          // records go by the order counted.
          part.Add(stats, at + static_cast<int64_t>(i));
        }
      }
      // For a part, Next is the number of worlds in the block, which take adds to the total.
      part.Next = last - first + 1;
      return part;
    };
  };
  TProgress progress("counted", positions.Count(), !quiet, census.Next);
  auto lastSave = std::chrono::steady_clock::now();
  const bool saving = !output.empty() && output != "-";
  const auto take = [&](TCensus&& part) {
    // Counts and Next must advance together, or a checkpoint would skip worlds or count them twice
    // on resume. One number can stand for all the work done only because blocks are taken in
    // order, without gaps.
    census.AddCounts(part);
    census.Next += part.Next;
    progress.Update(census.Next);
    const auto now = std::chrono::steady_clock::now();
    // The time is checked only after a block, so a save may come later than asked. With 0
    // milliseconds every block is followed by a save.
    if (saving &&
        now - lastSave >= std::chrono::milliseconds(saveMilliseconds)) {
      Write(census, output);
      lastSave = now;
    }
    // The interrupt is tested after the block has been added, so a finished block is kept.
    return Interrupted() == 0;
  };
  // Set before the work starts, so that a signal is noticed between blocks and the counted part
  // can still be written.
  CatchInterrupts();
  RunInOrderOf<TCensus>(blocks, threads, newMaker, take, [&] {
    progress.Update(census.Next);
    return Interrupted() == 0;
  });
  progress.Finish();
  return census.Done();
}

// The census of shards joined: every shard of one split, each once, done.
TCensus Merged(const std::vector<std::string>& paths) {
  std::vector<TCensus> shards;
  for (const std::string& path : paths) shards.push_back(*ReadCensusFile(path));
  TCensus whole;
  whole.Rule = shards.front().Rule;
  whole.KeepRecords(shards.front().Records);
  // The shard count comes from a file, so the table is capped at 2^20 entries. A larger count then
  // differs from seen.size() and is refused in the loop.
  std::vector<bool> seen(static_cast<size_t>(
      std::min<uint64_t>(shards.front().ShardCount, uint64_t{1} << 20)));
  for (size_t i = 0; i < shards.size(); ++i) {
    const TCensus& s = shards[i];
    const std::string name = Quoted(paths[i]);
    if (!SameCensus(s, shards.front()) || s.ShardCount != seen.size()) {
      const std::string whole = "the census of " + s.Rule.Text() + " in " +
                                std::to_string(s.ShardCount) + " shards";
      throw TCliError(
          ExitUsage,
          name + " is " + CensusDifference(s, shards.front()).value_or(whole) +
              ", not " + CensusDifference(shards.front(), s).value_or(whole));
    }
    // Checked before the counts are added, since a shard given twice would count its worlds twice.
    if (seen[s.ShardIndex])
      throw TCliError(ExitUsage, name + " is shard " +
                                     std::to_string(s.ShardIndex) + " again");
    if (!s.Done())
      throw TCliError(ExitUsage, name +
                                     " is not finished: run its command "
                                     "again to resume it");
    seen[s.ShardIndex] = true;
    whole.AddCounts(s);
  }
  // Shards 0/3 and 2/3 alone stop here with "shard 1/3 is missing".
  for (size_t i = 0; i < seen.size(); ++i)
    if (!seen[i])
      throw TCliError(ExitUsage, "shard " + std::to_string(i) + "/" +
                                     std::to_string(seen.size()) +
                                     " is missing");
  // AddCounts leaves Next to its caller. Setting it to the worlds added marks the joined census as
  // complete.
  whole.Next = whole.Worlds;
  return whole;
}

}  // namespace

int RunCensus(const std::vector<std::string>& args) {
  TCommand command(
      "census",
      "Counts, for a range, a seed list or a sample of seeds, how many worlds "
      "have each value of each measure (the six class counts and the "
      "shape measures), and with --records the worlds with the most and the "
      "fewest of each: rows measure,value,worlds on standard output, or "
      "with -o a census file that every program reads for rarity. With -o "
      "it is resumable: the same command run again goes on where it "
      "stopped. Shards (--shard I/N) are joined by --merge into the census "
      "of the whole, byte for byte the same.",
      "\nThe sample: --sample N counts the seeds i * 0x9E3779B1 (modulo 2^32)\n"
      "for i = 0 ... N-1, which holds no two seeds 2^30 or 2^31 apart (their\n"
      "worlds are alike).\n"
      "\nExamples:\n"
      "  vorlune-cli census 0..999999\n"
      "  vorlune-cli census --sample 67108864 -o census.csv\n"
      "  vorlune-cli census --records 16 0..9999999 -o ten-million.csv\n"
      "  vorlune-cli census -2147483648..2147483647 --shard 3/64 -o "
      "part-3.csv\n"
      "  vorlune-cli census --merge part-*.csv -o census-all.csv\n");
  TCensusOptions o;
  command.App.add_option("RANGE", o.Range, "Seeds A..B, both ends included.")
      ->type_name("");
  command.App.add_option("--sample", o.Sample, "N seeds spread over all 2^32.")
      ->type_name("N");
  AddSeedsFromOption(command.App, o.SeedsFrom,
                     "Count the seeds listed in FILE");
  AddShardOption(command.App, o.Shard, "Count",
                 "census --merge joins the shards' files.");
  command.App
      .add_option("-o,--output", o.Output,
                  "Write the census file FILE (resumable).")
      ->type_name("FILE");
  command.App
      .add_option("--merge", o.Merge,
                  "Join the census files of all shards of one census.")
      ->type_name("FILE...");
  command.App
      .add_option("--records", o.Records,
                  "Also keep, for every measure, the K worlds with the most "
                  "and the K with the fewest (ties in the order counted): "
                  "the top K that find keeps by NAME and by -NAME (0 ... "
                  "1000; default 0).")
      ->type_name("K");
  AddThreadsOption(command.App, o.Threads);
  command.App.add_flag("--quiet", o.Quiet, "No progress line.");
  // For tests: no group, so not in the help.
  command.App.add_option("--block-seeds", o.BlockSeeds)->group("");
  command.App.add_option("--checkpoint-ms", o.CheckpointMilliseconds)
      ->group("");
  // False means that help was printed; bad arguments leave by an exception instead.
  if (!command.Parse(args)) return ExitOk;

  if (!o.Merge.empty()) {
    // A merge takes census files only, and never writes over one of them.
    for (const auto& [given, name] :
         {std::pair{!o.Range.empty(), "RANGE"},
          std::pair{!o.Sample.empty(), "--sample"},
          std::pair{!o.SeedsFrom.empty(), "--seeds-from"},
          std::pair{!o.Shard.empty(), "--shard"},
          std::pair{!o.Records.empty(), "--records"}})
      if (given)
        throw TCliError(ExitUsage,
                        std::string("--merge joins census files: it takes "
                                    "no ") +
                            name + " (each file says what it counts)");
    // Compares device and inode rather than names, so another spelling of the path or a link to an
    // input is caught too, as when part-*.csv also matches the output. If the output does not
    // exist yet there is nothing to compare.
    struct stat target;
    if (!o.Output.empty() && o.Output != "-" &&
        stat(o.Output.c_str(), &target) == 0)
      for (const std::string& input : o.Merge) {
        struct stat st;
        if (stat(input.c_str(), &st) == 0 && st.st_dev == target.st_dev &&
            st.st_ino == target.st_ino)
          throw TCliError(ExitUsage, "-o " + Quoted(o.Output) + " is " +
                                         Quoted(input) +
                                         ", an input of the merge; write the "
                                         "result elsewhere");
      }
    Write(Merged(o.Merge), o.Output);
    return ExitOk;
  }
  std::shared_ptr<std::vector<int32_t>> list;
  TCensus census = CensusOf(o, list);
  // A census file of this census resumes it, when it vouches for itself.
  if (!o.Output.empty() && o.Output != "-")
    if (auto before = ReadCensusFile(o.Output, false)) {
      if (const auto held = CensusDifference(*before, census))
        throw TCliError(ExitUsage, Quoted(o.Output) + " holds " + *held +
                                       ", not " +
                                       *CensusDifference(census, *before) +
                                       "; delete it or write elsewhere");
      // The file's census takes over with its counts and Next, having just been found to be the
      // same census as the options ask for.
      census = std::move(*before);
      if (census.Done()) {
        std::fputs(("vorlune-cli: this census is complete in " +
                    Quoted(o.Output) + "\n")
                       .c_str(),
                   stderr);
        return ExitOk;
      }
    }
  const unsigned threads = o.Threads.empty()
                               ? UsableProcessors()
                               : static_cast<unsigned>(CountOf(
                                     "threads", o.Threads, 1, kMaxThreads));
  const int64_t blockSeeds =
      o.BlockSeeds.empty() ? 1 << 16
                           : CountOf("block-seeds", o.BlockSeeds, 1, 1 << 24);
  const int64_t saveMilliseconds =
      o.CheckpointMilliseconds.empty()
          ? 2000
          : CountOf("checkpoint-ms", o.CheckpointMilliseconds, 0, 86'400'000);
  const bool done =
      Count(census, list.get(), threads, blockSeeds, saveMilliseconds, o.Output,
            o.Quiet || (o.Output.empty() && OutIsTerminal()));
  // Also done after an interrupt, so the blocks counted since the last timed save are not lost.
  if (!o.Output.empty() && o.Output != "-") Write(census, o.Output);
  if (!done) {
    std::fputs(o.Output.empty()
                   ? "vorlune-cli: interrupted; with -o FILE a census resumes\n"
                   : "vorlune-cli: interrupted; run the same command again to "
                     "resume\n",
               stderr);
    // Follows the shell convention of 128 plus the signal number.
    return 128 + Interrupted();
  }
  if (o.Output.empty()) Write(census, "");
  return ExitOk;
}
