/*
 * Turns the arguments of one command into checked values, and any mistake in them into a TCliError
 * with ExitUsage. A command builds a TCommand, binds its own strings through the Add... helpers
 * and then calls Parse, which fills them or prints help. The texts are interpreted only
 * afterwards, by functions such as SeedRangesOf, ShardOption and FormatOf. The bound strings must
 * therefore outlive the parse.
 */
#include "cli/Command.h"

#include <algorithm>

#include "cli/Errors.h"
#include "cli/Output.h"
#include "core/Crc32.h"
#include "core/SeedText.h"
#include "search/SearchError.h"
#include "search/SeedRange.h"

namespace {

// What no option can be mistaken for once digits are seeds: "-$1F" and
// "-x1F" still read as options, so say how to pass them.
bool LooksLikeNegativeSeed(const std::string& arg) {
  // Only the prefix is tested, so "-xyz" matches too, while "-5" does not. That is enough for a
  // hint added to a parse that has already failed.
  return arg.size() > 1 && arg[0] == '-' &&
         (arg[1] == '$' || arg[1] == 'x' || arg[1] == 'X');
}

}  // namespace

TCommand::TCommand(const std::string& name, const std::string& description,
                   const std::string& examples)
    : App(description, "vorlune-cli " + name), name_(name) {
  App.set_help_flag("-h,--help", "Shows this help.");
  App.footer(examples);
  App.get_formatter()->column_width(24);
}

// Needs args[0], the command's name, which is left out of what CLI11 gets: {"find", "1", "2"}
// becomes {"2", "1"}. Returns false only when help was shown, and the caller should then end with
// success.
bool TCommand::Parse(const std::vector<std::string>& args) {
  // CLI11 takes the arguments after the command, last one first.
  std::vector<std::string> reversed(args.rbegin(), args.rend() - 1);
  try {
    App.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError in CLI11, so it has to be caught first, or asking for
    // help would be reported as an error.
    WriteOut(App.help());
    return false;
  } catch (const CLI::ParseError& e) {
    // The parser's message can repeat what the user typed, so it goes through Printable before it
    // is shown.
    std::string message = Printable(e.what());
    // An option misspelt: the nearest of this command's.
    std::vector<std::string> names;
    for (const CLI::Option* option : App.get_options())
      for (const std::string& name : option->get_lnames())
        names.push_back("--" + name);
    // The part from "=" on is cut off before comparing, so "--shrad=1/4" is looked up as
    // "--shrad". An unknown option with no near name is passed over, and only the first suggestion
    // is added.
    for (const std::string& arg : args)
      if (arg.starts_with("--") && arg.size() > 2 &&
          std::find(names.begin(), names.end(), arg.substr(0, arg.find('='))) ==
              names.end())
        if (const auto meant =
                NearestWord(arg.substr(0, arg.find('=')), names)) {
          message += "; did you mean '" + *meant + "'?";
          break;
        }
    for (const std::string& arg : args) {
      // Everything after "--" is already read as a positional, so the advice would not help there.
      if (arg == "--") break;
      if (LooksLikeNegativeSeed(arg)) {
        message +=
            "\nnegative seeds in hexadecimal go after '--', as in: "
            "vorlune-cli " +
            name_ + " [options] -- " + arg;
        break;
      }
    }
    throw TCliError(ExitUsage,
                    message + "\nsee 'vorlune-cli " + name_ + " --help'");
  }
  return true;
}

std::vector<TSeedRange> SeedRangesOf(const std::vector<std::string>& texts) {
  try {
    return ParseSeedRanges(texts);
  } catch (const TSearchError& e) {
    throw TCliError(ExitUsage, e.what());
  }
}

// Commands that cannot run without seeds call this, so an empty list is an error here rather than
// an empty result.
TGivenSeeds RequiredSeeds(const std::vector<std::string>& texts,
                          const std::string& command) {
  if (texts.empty())
    throw TCliError(ExitUsage, command +
                                   " needs at least one seed; see "
                                   "'vorlune-cli " +
                                   command + " --help'");
  TGivenSeeds seeds{SeedRangesOf(texts), 0};
  // Both ends of a range count: 0..9 and 20..24 make 10 + 5 = 15.
  for (const TSeedRange& range : seeds.Ranges) seeds.Total += range.Count();
  return seeds;
}

std::pair<uint64_t, uint64_t> ShardOption(const std::string& text) {
  if (const auto shard = ParseShard(text)) return *shard;
  throw TCliError(ExitUsage,
                  "--shard takes I/N with 0 <= I < N, not " + Quoted(text));
}

// Census files identify a seed list by this value, so changing the byte layout would make existing
// ones no longer match their lists. The order of the seeds matters, and an empty list gives 0.
uint32_t SeedListCrc(const std::vector<int32_t>& seeds) {
  uint32_t crc = 0;
  for (const int32_t seed : seeds) {
    const auto v = static_cast<uint32_t>(seed);
    // The bytes are taken by shifts, lowest first, so the result does not depend on the machine's
    // byte order. Seed -2 becomes FE FF FF FF.
    const uint8_t bytes[4] = {
        static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
        static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    crc = Crc32(bytes, 4, crc);
  }
  return crc;
}

void AddSeedsFromOption(CLI::App& app, std::string& path,
                        const std::string& lead) {
  app.add_option("--seeds-from", path,
                 lead +
                     " (- for standard input), in its order: one seed a line, "
                     "or the CSV or JSON output of find or stats (their "
                     "seeds); blank lines and lines starting with # are "
                     "skipped, and a note may follow a seed (12345  # twin "
                     "deserts), which stats keeps in its json and text "
                     "output. Standard input is read as it comes, unless "
                     "the whole list is needed first (by a census, or by a "
                     "search in shards or with a checkpoint).")
      ->type_name("FILE");
}

void AddThreadsOption(CLI::App& app, std::string& value) {
  app.add_option("--threads", value,
                 "Worker threads (default: the processors this process may "
                 "use); the output is the same for any number.")
      ->type_name("N");
}

void AddShardOption(CLI::App& app, std::string& value, const std::string& lead,
                    const std::string& joined) {
  app.add_option("--shard", value,
                 lead +
                     " only the I-th (from 0) of N contiguous slices of the "
                     "range or list; " +
                     joined)
      ->type_name("I/N");
}

void AddSeedArguments(CLI::App& app, std::vector<std::string>& texts) {
  app.add_option("SEED", texts,
                 "Seeds (12, -5, $1F, 0x1f) or ranges A..B, both ends "
                 "included.")
      ->type_name("");
}

void AddFormatOption(CLI::App& app, std::string& value) {
  // The default is set here because CLI11 leaves the bound string alone when the option is not
  // given.
  value = "csv";
  app.add_option("--format", value,
                 "Output as csv (the default) or json (one object per line).")
      ->type_name("csv|json");
}

TOutputFormat FormatOf(const std::string& value) {
  // The match is exact, so "CSV" is refused.
  if (value == "csv") return TOutputFormat::Csv;
  if (value == "json") return TOutputFormat::Json;
  throw TCliError(ExitUsage,
                  "unknown format " + Quoted(value) + ": use csv or json");
}
