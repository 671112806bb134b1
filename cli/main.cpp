#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "cli/Commands.h"
#include "cli/Errors.h"
#include "cli/Output.h"
#include "search/SearchError.h"
#include "vorlune/Version.h"

namespace {

const char kUsage[] =
    "Usage: vorlune-cli COMMAND [options] [SEED...]\n"
    "\n"
    "Vorlune makes a world map from every 32-bit seed. This tool works on\n"
    "those maps without the window.\n"
    "\n"
    "Commands:\n"
    "  render   write the map of each seed as a picture: BMP (exactly as\n"
    "           the window saves it), PNG or PPM\n"
    "  stats    print the terrain counts and checksum of each seed's map\n"
    "  find     search seeds (all 2^32 if need be) for maps that pass\n"
    "           filters on the terrain counts or likeness to a map\n"
    "  merge    join the outputs of a search's shards, once all are done\n"
    "  census   count how many worlds have each value of each measure\n"
    "  clock    print the seed the window takes from the clock at a time\n"
    "\n"
    "A seed is written as in the window's page box: 12, -12, +12, $1F,\n"
    "0x1F, or a range A..B. '--' ends the options, so that anything after\n"
    "it is a seed: vorlune-cli stats -- -$1F\n"
    "\n"
    "Options:\n"
    "  -h, --help     this text; COMMAND --help tells more of a command\n"
    "  -v, --version  the version\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be written, 2 bad arguments\n"
    "or a file that a running search holds (nothing was done), 128 + N when\n"
    "stopped by signal N.\n";

// The message whole: a NUL in it would end it early with printf.
void Report(std::string_view message) {
  const std::string line = "vorlune-cli: " + std::string(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

int Run(const std::vector<std::string>& args) {
  const std::string command = args.empty() ? "" : args[0];
  if (command == "-h" || command == "--help" || command == "help") {
    WriteOut(kUsage);
    return ExitOk;
  }
  if (command == "-v" || command == "--version") {
    WriteOut("vorlune-cli " VORLUNE_VERSION "\n");
    return ExitOk;
  }
  if (command == "render") return RunRender(args);
  if (command == "stats") return RunStats(args);
  if (command == "find") return RunFind(args);
  if (command == "census") return RunCensus(args);
  if (command == "merge") return RunMerge(args);
  if (command == "clock") return RunClock(args);
  if (command.empty())
    throw TCliError(ExitUsage, "no command given\n" + std::string(kUsage));
  const auto meant = NearestWord(
      command, {"render", "stats", "find", "merge", "census", "clock"});
  throw TCliError(ExitUsage,
                  "unknown command " + Quoted(command) +
                      (meant ? "; did you mean '" + *meant + "'?" : "") + "\n" +
                      kUsage);
}

}  // namespace

int main(int argc, char** argv) {
  // The arguments are bytes, used as they are: paths are not re-encoded.
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    return Run(args);
  } catch (const TCliError& e) {
    Report(e.what());
    return e.Exit;
  } catch (const TSearchError& e) {  // bad input: nothing was done
    Report(e.what());
    return ExitUsage;
  } catch (const std::bad_alloc&) {
    Report("out of memory");
    return ExitFailure;
  } catch (const std::exception& e) {  // a thread that cannot start, say
    Report(e.what());
    return ExitFailure;
  }
}
