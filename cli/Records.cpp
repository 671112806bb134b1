// vorlune-cli records: the record holders of the census in use (census
// --records): for each measure asked, the worlds with the most of it and
// with the fewest, best first.
#include <string>
#include <tuple>
#include <vector>

#include "cli/Command.h"
#include "cli/Commands.h"
#include "cli/Errors.h"
#include "cli/Output.h"
#include "io/Quoted.h"
#include "search/Bounds.h"
#include "search/Census.h"

// Turns the names into measure indices, loads the census and builds the whole table in memory
// before writing it. A bad name, or a census without records, therefore throws before any row is
// printed.
int RunRecords(const std::vector<std::string>& args) {
  TCommand command(
      "records",
      "Prints the record holders of the census in use (one made with census "
      "--records K): for each MEASURE (without one, every measure), the K "
      "worlds with the most of it and the K with the fewest, best first, as "
      "rows measure,side,rank,seed,value.",
      "\nExamples:\n"
      "  vorlune-cli records\n"
      "  vorlune-cli records desert ice --most\n"
      "  vorlune-cli records --census census-all.csv continents\n");
  // The option keeps a reference to this vector and Parse fills it, so it must be declared before
  // and read after that call.
  std::vector<std::string> names;
  command.App.add_option("MEASURE", names, "The measures (default: all).")
      ->type_name("");
  std::string censusPath;
  command.App
      .add_option("--census", censusPath,
                  "The census (default: as for stats --rarity).")
      ->type_name("FILE");
  bool most = false, fewest = false;
  command.App.add_flag("--most", most, "Only the worlds with the most.");
  command.App.add_flag("--fewest", fewest, "Only the worlds with the fewest.");
  if (!command.Parse(args)) return ExitOk;
  std::vector<int> measures;
  for (const std::string& name : names) {
    const std::optional<int> measure = MeasureNamed(name);
    // An unknown name is refused before the census is loaded.
    if (!measure)
      throw TCliError(ExitUsage,
                      "records takes the names of measures (as find's "
                      "--min does), not " +
                          Quoted(name));
    // Rows follow the order of the arguments, and a name given twice is printed twice.
    measures.push_back(*measure);
  }
  if (measures.empty())
    for (int m = 0; m < MeasureCount; ++m) measures.push_back(m);
  // Neither flag means both sides, the same as giving both flags.
  if (!most && !fewest) most = fewest = true;
  const TCensus census = LoadCensus(censusPath, "records");
  if (census.Records == 0)
    throw TCliError(ExitUsage,
                    "the census of " + census.Rule.Text() +
                        " holds no record holders: make one with census "
                        "--records K and give it with --census");
  std::string out = "measure,side,rank,seed,value\n";
  // The tuples carry pointers, so the record lists are not copied; both tuples need the same type,
  // so Most[m] and Fewest[m] must share theirs.
  for (const int m : measures)
    for (const auto& [side, wanted, records] :
         {std::tuple{"most", most, &census.Most[m]},
          std::tuple{"fewest", fewest, &census.Fewest[m]}}) {
      if (!wanted) continue;
      // Ranks start again at 1 for each measure and side and follow the order of Sorted(), as in
      // "desert,most,1,12,340".
      int rank = 0;
      for (const auto& e : records->Sorted())
        out += std::string(MeasureNames[m]) + "," + side + "," +
               std::to_string(++rank) + "," + std::to_string(e.Seed) + "," +
               std::to_string(e.Payload.Value) + "\n";
    }
  WriteOut(out);
  return ExitOk;
}
