/*
 * Compares a world's values with a census and gives out the census's histograms and record holders
 * as Python dicts. The public functions all get their census from CensusAt, which reads a file
 * once and keeps it as long as the process runs. RarityCountsAt builds on that: it keeps its sums
 * under the address of the kept census.
 */
#include "python/Rarity.h"

#include <string>

#include "core/MapStats.h"
#include "python/Seeds.h"
#include "search/Census.h"

// The census for rarity: `path`, else one of all 2^32 seeds where one is,
// else the one shipped with Vorlune (installed under sys.prefix, or in the
// source tree).
static const TCensus& CensusAt(const std::optional<std::string>& path) {
  // Nothing is ever erased, and a std::map doesn't move its entries when it grows, so the
  // references returned stay valid. A file changed on disk after its first read is not read again.
  static std::map<std::string, TCensus> read;
  const std::string prefix =
      py::module_::import("sys").attr("prefix").cast<std::string>();
  const auto file = CensusFile(path.value_or(""), DataFolders(prefix + "/bin"));
  if (!file)
    throw py::value_error(
        "no census is installed: make one with vorlune-cli census and give "
        "its file");
  // The key is the file found, not the argument, so None and the same file named outright share an
  // entry if the names agree. A read that throws leaves no entry, and the next call tries again.
  auto found = read.find(*file);
  if (found == read.end()) found = read.emplace(*file, ReadCensus(*file)).first;
  return found->second;
}

// Rarity from less than a whole census is said to be so, as a warning.
static void WarnIfPartial(const TCensus& census) {
  // An unfinished shard is reported as unfinished only, since that is tested first.
  std::string why;
  if (!census.Done())
    why = "it is unfinished: " + std::to_string(census.Next) + " of " +
          std::to_string(census.Positions().Count()) + " worlds counted";
  else if (census.ShardCount > 1)
    why = "it is only shard " + std::to_string(census.ShardIndex) + "/" +
          std::to_string(census.ShardCount) + " of it";
  if (!why.empty())
    py::module_::import("warnings")
        .attr("warn")("rarity from the census of " + census.Rule.Text() + ": " +
                      why);
}

std::shared_ptr<const TRarityCounts> RarityCountsAt(
    const std::optional<std::string>& path) {
  static std::map<const TCensus*, std::shared_ptr<const TRarityCounts>> summed;
  const TCensus& census = CensusAt(path);
  WarnIfPartial(census);
  // A new entry starts out null and is filled below; should that throw, it stays null and the next
  // call retries.
  auto& counts = summed[&census];
  if (!counts) counts = std::make_shared<const TRarityCounts>(census);
  return counts;
}

py::dict Rarity(const py::handle& seed,
                const std::optional<std::string>& path) {
  const TCensus& census = CensusAt(path);
  const int32_t s = SeedOf(seed);
  const auto map = MapOf(s);
  TMapStats stats = MapStatsOf(*map, s);
  stats.Shape = ShapeOfTerrain(*map);
  const std::vector<TRarity> rarity = RarityOf(census, stats);
  py::dict shares;
  // Both shares include the worlds equal to this one, so they can add up to more than 1: among the
  // values 1, 2, 2, 3 a 2 has 3/4 and 3/4.
  for (const TRarity& r : rarity)
    shares[MeasureNames[r.Measure]] = py::make_tuple(r.AtLeast, r.AtMost);
  py::dict d;
  d["shares"] = shares;
  d["rarest"] = MeasureNames[Headline(rarity).Measure];
  d["census"] = census.Rule.Text();
  d["worlds"] = census.Worlds;
  d["whole"] = census.Whole();
  WarnIfPartial(census);
  return d;
}

py::dict Census(const std::optional<std::string>& path) {
  const TCensus& census = CensusAt(path);
  py::dict histograms;
  for (int m = 0; m < MeasureCount; ++m) {
    // A fresh array for each measure: Python may write to it without touching the kept census.
    py::array_t<int64_t> counts(TCensus::kValues);
    std::copy(census.Histogram[m].begin(), census.Histogram[m].end(),
              counts.mutable_data());
    histograms[MeasureNames[m]] = counts;
  }
  py::dict d;
  d["rule"] = census.Rule.Text();
  d["worlds"] = census.Worlds;
  d["whole"] = census.Whole();
  d["histograms"] = histograms;
  return d;
}

py::dict Records(const std::optional<std::string>& measure,
                 const std::optional<std::string>& path) {
  const TCensus& census = CensusAt(path);
  // Tested before the measure's name, so a misspelt name gets this message too when the census
  // holds no records.
  if (census.Records == 0)
    throw py::value_error("the census of " + census.Rule.Text() +
                          " holds no record holders: make one with "
                          "vorlune-cli census --records K");
  py::dict d;
  for (int m = 0; m < MeasureCount; ++m) {
    if (measure && *measure != MeasureNames[m]) continue;
    py::dict sides;
    for (const auto& [side, records] :
         {std::pair{"most", &census.Most[m]},
          std::pair{"fewest", &census.Fewest[m]}}) {
      py::list holders;
      for (const auto& e : records->Sorted())
        holders.append(py::make_tuple(e.Seed, e.Payload.Value));
      sides[side] = holders;
    }
    d[MeasureNames[m]] = sides;
  }
  // Each measure that passes the filter adds an entry, even with empty lists, so an empty dict
  // means that the name matched none. The match is exact, case included.
  if (measure && d.empty())
    throw py::value_error("no measure is named " + *measure);
  WarnIfPartial(census);
  return d;
}
