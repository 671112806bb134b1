/*
 * Counts how many worlds have each value of each measure, writes the counts as text and reads them
 * back. Add fills the histograms world by world, Rule and the shard say which positions are to be
 * counted, and Next says how many of them are done. Format writes what ParseCensus reads, so the
 * two must change together. RarityOf then places one map's values in the counts, and Headline
 * picks the rarest.
 */
#include "search/Census.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <tuple>

#include "core/SeedText.h"
#include "io/Quoted.h"
#include "search/SearchError.h"
#include "search/SeedRange.h"

namespace {

[[noreturn]] void Damaged(const std::string& why) {
  throw TSearchError(TSearchError::SeedList, "census", "",
                     "not a census file of vorlune-cli census: " + why);
}

// Takes a minus sign, as the ends of a seed range may be negative. from_chars stops at the first
// character it cannot use, so the end is compared too: 12x gives nothing, not 12.
std::optional<int64_t> Number(std::string_view text) {
  int64_t n = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return n;
}

}  // namespace

std::string TCensusRule::Text() const {
  switch (Kind) {
    case Sample:
      return "sample " + std::to_string(Count);
    case List:
      return "list " + ListId;
    case Range:
      break;
  }
  return "range " + std::to_string(Seeds.First) + ".." +
         std::to_string(Seeds.Last);
}

std::string TCensusRule::Command() const {
  switch (Kind) {
    case Sample:
      return "vorlune-cli census --sample " + std::to_string(Count);
    case List:
      return "vorlune-cli census --seeds-from LIST (" + ListId + ")";
    case Range:
      break;
  }
  return "vorlune-cli census " + std::to_string(Seeds.First) + ".." +
         std::to_string(Seeds.Last);
}

int64_t TCensusRule::Size() const {
  return Kind == Range ? Seeds.Count() : Count;
}

TCensus::TCensus() {
  for (auto& counts : Histogram) counts.assign(kValues, 0);
}

// Adds one to a single value of each measure, so the counts of a measure sum to Worlds, which
// ParseCensus checks. stats.Shape must be set and the values must lie within 0 ... kValues - 1;
// Next is the caller's to move.
void TCensus::Add(const TMapStats& stats) {
  for (int c = 0; c < TerrainClassCount; ++c)
    ++Histogram[c][static_cast<size_t>(stats.Counts[c])];
  for (int m = msIslands; m < MeasureCount; ++m)
    ++Histogram[m][static_cast<size_t>(MeasureOf(*stats.Shape, m))];
  ++Worlds;
}

// Next, Rule and the shard stay as they were. ParseCensus refuses a text whose next differs from
// its worlds, so Next needs setting before Format.
void TCensus::AddCounts(const TCensus& other) {
  for (int m = 0; m < MeasureCount; ++m)
    for (int v = 0; v < kValues; ++v) Histogram[m][v] += other.Histogram[m][v];
  Worlds += other.Worlds;
}

// These are places in the rule's whole run of seeds, not seeds themselves: a sample of 100 has
// places 0 ... 99, of which the shard takes its part.
TSeedRange TCensus::Positions() const {
  return ShardOf({0, Rule.Size() - 1}, ShardIndex, ShardCount);
}

bool TCensus::Done() const { return Next >= Positions().Count(); }

// The share of worlds with this value or more; no worlds gives 0 rather than a division by zero.
// For worlds with values 2, 2 and 5, AtLeast 5 is 1/3 and AtMost 2 is 2/3. Both include the value
// itself, so the two can sum to more than 1.
double TCensus::AtLeast(int measure, int value) const {
  if (Worlds == 0) return 0;
  int64_t n = 0;
  for (int v = std::max(value, 0); v < kValues; ++v) n += Histogram[measure][v];
  return static_cast<double>(n) / static_cast<double>(Worlds);
}

double TCensus::AtMost(int measure, int value) const {
  if (Worlds == 0) return 0;
  int64_t n = 0;
  // A value past the table is cut to its last entry and takes in every world; a negative one skips
  // the loop and gives 0.
  for (int v = 0; v <= std::min(value, kValues - 1); ++v)
    n += Histogram[measure][v];
  return static_cast<double>(n) / static_cast<double>(Worlds);
}

// Values no world had are left out; ParseCensus expects this order of measure, then value.
std::string TCensus::Rows() const {
  std::string rows = "measure,value,worlds\n";
  for (int m = 0; m < MeasureCount; ++m)
    for (int v = 0; v < kValues; ++v)
      if (const int64_t n = Histogram[m][v])
        rows += std::string(MeasureNames[m]) + "," + std::to_string(v) + "," +
                std::to_string(n) + "\n";
  return rows;
}

std::string TCensus::Format() const {
  return "# vorlune-census 1\n# rule: " + Rule.Text() +
         "\n# shard: " + std::to_string(ShardIndex) + "/" +
         std::to_string(ShardCount) + "\n# next: " + std::to_string(Next) +
         "\n# worlds: " + std::to_string(Worlds) +
         "\n# made by: " + Rule.Command() + "\n" + Rows();
}

TCensus ParseCensus(std::string_view text) {
  TCensus census;
  std::vector<std::string_view> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  const auto header = [&](size_t i, std::string_view key) {
    const std::string prefix = "# " + std::string(key) + ": ";
    if (i >= lines.size() || !lines[i].starts_with(prefix))
      Damaged("line " + std::to_string(i + 1) + " is not " + Quoted(prefix));
    return lines[i].substr(prefix.size());
  };
  if (lines.empty() || lines[0] != "# vorlune-census 1")
    Damaged("its first line is not '# vorlune-census 1'");
  const std::string_view rule = header(1, "rule");
  if (rule.starts_with("sample ")) {
    census.Rule.Kind = TCensusRule::Sample;
    const auto n = ParseCount(rule.substr(7));
    if (!n || *n < 1 || *n > (int64_t{1} << 32)) Damaged("a bad sample size");
    census.Rule.Count = *n;
  } else if (rule.starts_with("range ")) {
    const std::string_view range = rule.substr(6);
    const size_t dots = range.find("..");
    const auto a = Number(range.substr(0, dots));
    const auto b = dots == std::string_view::npos
                       ? std::nullopt
                       : Number(range.substr(dots + 2));
    if (!a || !b || *a > *b || *a < INT32_MIN || *b > INT32_MAX)
      Damaged("a bad range");
    census.Rule.Seeds = {*a, *b};
  } else if (rule.starts_with("list ")) {
    census.Rule.Kind = TCensusRule::List;
    census.Rule.ListId = std::string(rule.substr(5));
    // The ID of a list opens with its number of seeds, before a colon: 250:x gives a Count of 250.
    const auto n = ParseCount(std::string_view(census.Rule.ListId)
                                  .substr(0, census.Rule.ListId.find(':')));
    if (!n) Damaged("a bad list");
    census.Rule.Count = *n;
  } else {
    Damaged("an unknown rule " + Quoted(rule));
  }
  const auto shard = ParseShard(header(2, "shard"));
  if (!shard) Damaged("a bad shard");
  std::tie(census.ShardIndex, census.ShardCount) = *shard;
  const auto next = ParseCount(header(3, "next"));
  const auto worlds = ParseCount(header(4, "worlds"));
  // Positions needs the rule and shard read above. Each position done is one world, hence worlds
  // must equal next.
  if (!next || !worlds || *next > census.Positions().Count() ||
      *worlds != *next)
    Damaged("its counts do not agree");
  census.Next = *next;
  header(5, "made by");
  if (lines.size() < 7 || lines[6] != "measure,value,worlds")
    Damaged("line 7 is not 'measure,value,worlds'");
  int64_t counted[MeasureCount] = {};
  // lastValue starts below 0 so that a first row with value 0 passes as ascending.
  int lastMeasure = 0, lastValue = -1;
  for (size_t l = 7; l < lines.size(); ++l) {
    const std::string_view line = lines[l];
    const size_t c1 = line.find(','), c2 = line.rfind(',');
    int measure = 0;
    while (measure < MeasureCount &&
           line.substr(0, c1) != MeasureNames[measure])
      ++measure;
    const int64_t value =
        c1 == c2 ? -1
                 : ParseCount(line.substr(c1 + 1, c2 - c1 - 1)).value_or(-1);
    const int64_t worlds = ParseCount(line.substr(c2 + 1)).value_or(0);
    // Rows must strictly ascend, which rules out duplicates; a line with fewer than two commas has
    // value -1 and fails here.
    if (c1 == std::string_view::npos || measure == MeasureCount || value < 0 ||
        value >= TCensus::kValues || worlds < 1 || measure < lastMeasure ||
        (measure == lastMeasure && value <= lastValue))
      Damaged("line " + std::to_string(l + 1) +
              " is no row in order: " + Quoted(line, 60));
    lastValue = static_cast<int>(value);
    lastMeasure = measure;
    census.Histogram[measure][static_cast<size_t>(value)] = worlds;
    counted[measure] += worlds;
  }
  for (int m = 0; m < MeasureCount; ++m)
    if (counted[m] != census.Next)
      Damaged("the rows of " + std::string(MeasureNames[m]) + " count " +
              std::to_string(counted[m]) + " worlds, not " +
              std::to_string(census.Next));
  census.Worlds = census.Next;
  return census;
}

// ShardIndex and Next are left out, as shards of one census differ in them.
bool SameCensus(const TCensus& a, const TCensus& b) {
  return a.Rule.Text() == b.Rule.Text() && a.ShardCount == b.ShardCount;
}

std::vector<TRarity> RarityOf(const TCensus& census, const TMapStats& stats) {
  std::vector<TRarity> rarity;
  for (int m = 0; m < MeasureCount; ++m) {
    const int value =
        m < TerrainClassCount ? stats.Counts[m] : MeasureOf(*stats.Shape, m);
    rarity.push_back({m, census.AtLeast(m, value), census.AtMost(m, value)});
  }
  return rarity;
}

// The list must not be empty, as the end iterator would be dereferenced; on a tie the first
// measure wins.
TRarity Headline(const std::vector<TRarity>& rarity) {
  return *std::min_element(rarity.begin(), rarity.end(),
                           [](const TRarity& a, const TRarity& b) {
                             return a.Rarest() < b.Rarest();
                           });
}

std::optional<std::string> CensusFile(const std::string& given,
                                      const std::vector<std::string>& folders) {
  const auto exists = [](const std::string& path) {
    return std::ifstream(path).good();
  };
  if (!given.empty()) return given;
  // The name is the outer loop: census-all.csv in the last folder beats census.csv in the first.
  for (const char* name : {"census-all.csv", "census.csv"})
    for (const std::string& folder : folders)
      if (exists(folder + "/" + name)) return folder + "/" + name;
  return std::nullopt;
}

std::vector<std::string> DataFolders(const std::string& programFolder) {
  return {programFolder + "/../share/vorlune", VORLUNE_DATA_DIR};
}

TCensus ReadCensus(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw TSearchError(TSearchError::SeedList, "census", path,
                       "cannot read the census " + Quoted(path));
  std::ostringstream text;
  text << in.rdbuf();
  return ParseCensus(text.str());
}
