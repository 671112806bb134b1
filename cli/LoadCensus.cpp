// The census for rarity, found as every program finds it.
#include <unistd.h>

#include <cstdio>

#include "cli/Command.h"
#include "cli/Errors.h"
#include "io/Quoted.h"
#include "search/SearchError.h"

TCensus LoadCensus(const std::string& given, const std::string& option) {
  char self[4096];
  // readlink writes no terminating NUL, so the string is built from the returned length. On
  // failure the program path is empty and the search for a census goes on without it.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  const std::string program =
      n > 0 ? std::string(self, static_cast<size_t>(n)) : "";
  // Cuts the file name off: /opt/bin/vorlune-cli gives /opt/bin.
  const auto path =
      CensusFile(given, DataFolders(program.substr(0, program.rfind('/'))));
  if (!path)
    throw TCliError(
        ExitUsage,
        option +
            " needs a census: none is installed; make one with "
            "'vorlune-cli census --sample 67108864 -o census.csv' and "
            "give it with --census");
  try {
    TCensus census = ReadCensus(*path);
    std::string standing;
    // An unfinished or single-shard census is still used; the note only tells the user so, and
    // being unfinished takes precedence over being a shard.
    if (!census.Done())
      standing = "; it is unfinished: " + std::to_string(census.Next) + " of " +
                 std::to_string(census.Positions().Count()) + " worlds counted";
    else if (census.ShardCount > 1)
      standing = "; it is only shard " + std::to_string(census.ShardIndex) +
                 "/" + std::to_string(census.ShardCount) + " of it";
    // Goes to standard error, since standard output may carry the rows.
    std::fputs(("vorlune-cli: rarity from the census of " + census.Rule.Text() +
                " (" + std::to_string(census.Worlds) + " worlds), " +
                Quoted(*path) + standing + "\n")
                   .c_str(),
               stderr);
    return census;
  } catch (const TSearchError& e) {
    throw TCliError(ExitUsage, e.Message());
  }
}
