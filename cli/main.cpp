/*
 * Picks the command named by the first argument, runs it and turns its outcome into the process's
 * exit status. One table drives the lookup, the usage text and the suggestion for a mistyped name,
 * so a new entry there reaches all three. Commands report failure by throwing; `main` catches what
 * they throw, prints it to standard error and chooses the status.
 */
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "cli/Commands.h"
#include "cli/Errors.h"
#include "cli/Output.h"
#include "core/Clones.h"
#include "search/SearchError.h"
#include "vorlune/Version.h"

namespace {

// Every command: its name, what it does (the usage's lines) and its run.
struct TCommandEntry {
  const char* Name;
  // Further lines bring their own indent of 11 spaces, matching the two spaces and nine-character
  // name column that Usage prints.
  const char* Summary;
  // Receives the arguments with the command's own name still at args[0], and returns the exit
  // status.
  int (*Run)(const std::vector<std::string>& args);
};
constexpr TCommandEntry kCommands[] = {
    {"render",
     "write the map of each seed as a picture: BMP (exactly as\n"
     "           the window saves it), PNG or PPM",
     RunRender},
    {"export",
     "write each seed's world for other programs: heightmaps,\n"
     "           SVG, JSON, CSV, NumPy, Tiled maps, glTF terrain",
     RunExport},
    {"stats", "print the terrain counts and checksum of each seed's map",
     RunStats},
    {"find",
     "search seeds (all 2^32 if need be) for maps that pass\n"
     "           filters on the terrain counts or likeness to a map",
     RunFind},
    {"explain",
     "say why find with the same conditions finds each seed's\n"
     "           world or not: each condition, its value, its verdict",
     RunExplain},
    {"merge", "join the outputs of a search's shards, once all are done",
     RunMerge},
    {"census", "count how many worlds have each value of each measure",
     RunCensus},
    {"records",
     "print the census's worlds with the most and the fewest of\n"
     "           each measure",
     RunRecords},
    {"clock", "print the seed the window takes from the clock at a time",
     RunClock},
};

std::string Usage() {
  std::string text =
      "Usage: vorlune-cli COMMAND [options] [SEED...]\n"
      "\n"
      "Vorlune makes a world map from every 32-bit seed. This tool works on\n"
      "those maps without the window.\n"
      "\n"
      "Commands:\n";
  for (const TCommandEntry& c : kCommands) {
    const std::string name = c.Name;
    // Pads the name to nine characters. A name may have at most nine: a longer one would make the
    // unsigned subtraction wrap to a huge length, and building the string would throw.
    text += "  " + name + std::string(9 - name.size(), ' ') + c.Summary + "\n";
  }
  return text +
         "\n"
         "A seed is written as in the window's page box: 12, -12, +12, $1F,\n"
         "0x1F, or a range A..B. '--' ends the options, so that anything "
         "after\n"
         "it is a seed: vorlune-cli stats -- -$1F\n"
         "\n"
         "Options:\n"
         "  -h, --help     this text; COMMAND --help tells more of a command\n"
         "  -v, --version  the version\n"
         "\n"
         "Exit status: 0 done, 1 a file could not be written, 2 bad arguments\n"
         "or a file that a running search holds (nothing was done), 128 + N "
         "when\n"
         "stopped by signal N.\n";
}

// The message whole: a NUL in it would end it early with printf.
void Report(std::string_view message) {
  const std::string line = "vorlune-cli: " + std::string(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// Help and version are tested before the table, so an entry with one of those names would never
// run. An empty command line gives an empty name, which matches no entry and gets the "no command
// given" error.
int Run(const std::vector<std::string>& args) {
  const std::string command = args.empty() ? "" : args[0];
  if (command == "-h" || command == "--help" || command == "help") {
    WriteOut(Usage());
    return ExitOk;
  }
  if (command == "-v" || command == "--version") {
    // And the generator's vector code this processor runs (Clones.h).
    std::string here;
    for (const TClone clone : ClonesHere()) {
      if (!here.empty()) here += ", ";
      here += NameOf(clone);
    }
    WriteOut("vorlune-cli " VORLUNE_VERSION "\nvector code: " +
             std::string(NameOf(ActiveClone())) + " (this processor runs " +
             here + ")\n");
    return ExitOk;
  }
  // Names must match exactly; a near miss is only suggested below, never run.
  for (const TCommandEntry& c : kCommands)
    if (command == c.Name) return c.Run(args);
  if (command.empty())
    throw TCliError(ExitUsage, "no command given\n" + Usage());
  // Gathered only once the lookup has failed, to find the closest name. If NearestWord finds none,
  // the message leaves out the suggestion.
  std::vector<std::string> names;
  for (const TCommandEntry& c : kCommands) names.emplace_back(c.Name);
  const auto meant = NearestWord(command, names);
  throw TCliError(ExitUsage,
                  "unknown command " + Quoted(command) +
                      (meant ? "; did you mean '" + *meant + "'?" : "") + "\n" +
                      Usage());
}

}  // namespace

int main(int argc, char** argv) {
  // The arguments are bytes, used as they are: paths are not re-encoded.
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Handlers are tried from top to bottom, so std::exception has to stay last: placed earlier it
  // would also catch std::bad_alloc, which derives from it.
  try {
    return Run(args);
  } catch (const TCliError& e) {
    Report(e.what());
    // This error carries its own status, so a command can choose between bad usage and other
    // failures; the handlers below use fixed ones.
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
