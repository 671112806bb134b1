#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/StatsFormat.h"
#include "search/Census.h"
#include "search/SeedRange.h"

// The parser of one command, with the tool's conventions: "-12" is a seed
// (no option is named by a digit), "--" ends the options, --help prints to
// standard output and every mistake is an ExitUsage TCliError.
class TCommand {
 public:
  TCommand(const std::string& name, const std::string& description,
           const std::string& examples);

  CLI::App App;

  // args[0] is the command's name. False when the help was asked for
  // (and printed); throws TCliError on a bad argument.
  bool Parse(const std::vector<std::string>& args);

 private:
  std::string name_;
};

// The census for rarity: the one given, else one of all 2^32 seeds where
// one is, else the shipped one; which, is said on standard error. Throws an
// ExitUsage TCliError, naming `option`, when there is none or it is bad.
TCensus LoadCensus(const std::string& given, const std::string& option);

// Seed texts as ranges ("12", "A..B"); throws TCliError with the reason.
std::vector<TSeedRange> SeedRangesOf(const std::vector<std::string>& texts);

// The seeds a command was given on its command line: at least one range,
// and how many seeds in all.
struct TGivenSeeds {
  std::vector<TSeedRange> Ranges;
  int64_t Total = 0;
};
TGivenSeeds RequiredSeeds(const std::vector<std::string>& texts,
                          const std::string& command);

// "I/N" of --shard: slice I (from 0) of N; throws TCliError otherwise.
std::pair<uint64_t, uint64_t> ShardOption(const std::string& text);

// The CRC-32 of a seed list, each seed as four bytes little-endian on every
// machine: what a checkpoint or a census records of its list.
uint32_t SeedListCrc(const std::vector<int32_t>& seeds);

// The seeds a command takes as its operands: SEED... (12, -5, $1F, A..B).
void AddSeedArguments(CLI::App& app, std::vector<std::string>& texts);

// --format csv|json.
void AddFormatOption(CLI::App& app, std::string& value);

// The options several commands share, each with its one help text after
// what the command does with it (`lead`): --seeds-from FILE, --threads N,
// --shard I/N (`joined`: how the shards' outputs make the whole).
void AddSeedsFromOption(CLI::App& app, std::string& path,
                        const std::string& lead);
void AddThreadsOption(CLI::App& app, std::string& value);
void AddShardOption(CLI::App& app, std::string& value, const std::string& lead,
                    const std::string& joined);
TOutputFormat FormatOf(const std::string& value);
