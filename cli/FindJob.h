#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Errors.h"
#include "cli/Signature.h"
#include "core/StatsFormat.h"
#include "search/SearchError.h"
#include "search/SearchRequest.h"
#include "search/SeedList.h"
#include "search/SeedRange.h"

// Everything a run of `find` was asked to do.
struct TFindJob {
  // The search of this shard: its Range is the shard's slice of Whole.
  // With a seed list, positions in it (0 ... N - 1) take the place of the
  // seeds in Whole and Range, and in the state of a checkpoint.
  TSearchRequest Search;
  TSeedRange Whole;  // the searched range
  // A list on standard input, searched as it comes (without a shard or a
  // checkpoint, which need the whole list): Search's List and Range aside.
  std::shared_ptr<TSeedListFeed> Feed;
  uint64_t ShardIndex = 0, ShardCount = 1;
  TOutputFormat Format = TOutputFormat::Csv;
  std::string Output;      // bytes as given; empty or "-": standard output
  std::string Checkpoint;  // empty: none
  bool Quiet = false;
  // Hidden settings for tests: how often the checkpoint is written (0:
  // after every block), how many seeds a block has, and a signal the
  // process sends itself once that many blocks are written.
  int64_t CheckpointMilliseconds = 1000;
  int64_t BlockSeeds = 4096;
  int64_t SignalAfterBlocks = -1;
  int SignalToSend = 0;

  bool ToStdout() const { return Output.empty() || Output == "-"; }
  // Shard 0 carries the header, so that the shards' outputs concatenate.
  bool Header() const { return ShardIndex == 0; }
  // Everything that decides the output, and nothing else (not the thread
  // count): what a checkpoint must have been made for.
  TSignature Signature() const;
};

// The options of `find` as the command line gives them.
struct TFindOptions {
  std::vector<std::string> Range, Min, Max;
  std::string Like, Within, Nearest, Limit, Top, By, Threads, Shard, Output,
      Checkpoint, Format, Where;
  std::string SeedsFrom, ShapeOf;
  std::string Census;        // for --by rarity
  std::string Search;        // a file of a search's text (SearchText.h)
  bool PrintSearch = false;  // print the search's text, search nothing
  std::string CheckpointMilliseconds, BlockSeeds, SignalAfter;
  bool Quiet = false, Shape = false;
};
void AddFindOptions(CLI::App& app, TFindOptions& options);

// The job the options describe; throws an ExitUsage TCliError naming the
// first bad one.
TFindJob FindJobOf(const TFindOptions& options);

// A search request's error in the tool's words: the options with their
// dashes.
TCliError UsageError(const TSearchError& error);
