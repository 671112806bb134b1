// Where a program finds the census it uses, and reading one from a file.
#include <cerrno>
#include <cstring>
#include <fstream>

#include "io/Quoted.h"
#include "io/ReadFile.h"
#include "search/Census.h"
#include "search/SearchError.h"

std::optional<std::string> CensusFile(const std::string& given,
                                      const std::vector<std::string>& folders) {
  const auto exists = [](const std::string& path) {
    return std::ifstream(path).good();
  };
  // A given path is returned without a check that it exists, so a mistyped one fails when it is
  // read instead of quietly giving way to another census.
  if (!given.empty()) return given;
  // The names are the outer loop: census-all.csv in the last folder still wins over census.csv in
  // the first.
  for (const char* name : {"census-all.csv", "census.csv"})
    for (const std::string& folder : folders)
      if (exists(folder + "/" + name)) return folder + "/" + name;
  return std::nullopt;
}

std::vector<std::string> DataFolders(const std::string& programFolder) {
  return {programFolder + "/../share/vorlune", VORLUNE_DATA_DIR};
}

std::optional<TCensus> ReadCensusIfAny(const std::string& path) {
  std::string why;
  const std::optional<std::string> text =
      ReadSmallFile(path, static_cast<size_t>(kMaxCensusBytes), why);
  // An empty reason is what tells absence from failure, and only absence returns nothing; every
  // other failure throws.
  if (!text && why.empty()) return std::nullopt;  // no such file
  if (!text) {
    // These tests match the wording of ReadSmallFile's reasons; rewording those drops the hints
    // without an error.
    if (why.starts_with("it is not a regular file")) why += ", so no census";
    if (why.starts_with("it is ") && why.find("bytes") != std::string::npos)
      why += ": larger than any census";
    throw TSearchError(TSearchError::SeedList, "census", path,
                       "cannot read the census " + Quoted(path) + ": " + why);
  }
  try {
    return ParseCensus(*text);
  } catch (const TSearchError& e) {
    // Rethrown to name the file; the parser's message must read on after "is".
    throw TSearchError(TSearchError::SeedList, "census", path,
                       Quoted(path) + " is " + e.Message());
  }
}

TCensus ReadCensus(const std::string& path) {
  auto census = ReadCensusIfAny(path);
  if (!census)
    throw TSearchError(TSearchError::SeedList, "census", path,
                       "cannot read the census " + Quoted(path) + ": " +
                           std::strerror(ENOENT));
  return std::move(*census);
}
