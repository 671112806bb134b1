#include "cli/Command.h"

#include <algorithm>

#include "cli/Errors.h"
#include "cli/Output.h"
#include "search/SearchError.h"

namespace {

// What no option can be mistaken for once digits are seeds: "-$1F" and
// "-x1F" still read as options, so say how to pass them.
bool LooksLikeNegativeSeed(const std::string& arg) {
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

bool TCommand::Parse(const std::vector<std::string>& args) {
  // CLI11 takes the arguments after the command, last one first.
  std::vector<std::string> reversed(args.rbegin(), args.rend() - 1);
  try {
    App.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    WriteOut(App.help());
    return false;
  } catch (const CLI::ParseError& e) {
    std::string message = Printable(e.what());
    // An option misspelt: the nearest of this command's.
    std::vector<std::string> names;
    for (const CLI::Option* option : App.get_options())
      for (const std::string& name : option->get_lnames())
        names.push_back("--" + name);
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

TGivenSeeds RequiredSeeds(const std::vector<std::string>& texts,
                          const std::string& command) {
  if (texts.empty())
    throw TCliError(ExitUsage, command +
                                   " needs at least one seed; see "
                                   "'vorlune-cli " +
                                   command + " --help'");
  TGivenSeeds seeds{SeedRangesOf(texts), 0};
  for (const TSeedRange& range : seeds.Ranges) seeds.Total += range.Count();
  return seeds;
}

void AddFormatOption(CLI::App& app, std::string& value) {
  value = "csv";
  app.add_option("--format", value,
                 "Output as csv (the default) or json (one object per line).")
      ->type_name("csv|json");
}

TOutputFormat FormatOf(const std::string& value) {
  if (value == "csv") return TOutputFormat::Csv;
  if (value == "json") return TOutputFormat::Json;
  throw TCliError(ExitUsage,
                  "unknown format " + Quoted(value) + ": use csv or json");
}
