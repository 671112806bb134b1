/*
 * Sorts a list of seeds by a key worked out from each seed's world, and answers with positions
 * into the list, the seeds themselves staying put. Smaller keys come first, whichever the order.
 * ListOrderOf cuts the list into blocks, has worker threads run OrderKeys on each, gathers the
 * keys in list order and hands them to PositionsByKey.
 */
#include "search/ListOrder.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "core/MapStats.h"
#include "core/Measures.h"
#include "core/Shape.h"
#include "search/OrderedSearch.h"

namespace {

constexpr size_t kBlock = 4096;

// Wanting the most of a measure negates its value: 268 becomes -268 and sorts before -100. The
// census is read only for rarity, and the callers have checked it by then.
double KeyOf(const TGenMap& map, int32_t seed, const TListOrder& order,
             const TCensus* census) {
  if (order.Kind == TListOrder::ByMeasure &&
      order.Measure < TerrainClassCount) {
    // A class count comes straight from the terrain, without the cost of stats and shape.
    const int value = TerrainCount(map, TerrainClass(order.Measure));
    return order.Fewest ? value : -value;
  }
  TMapStats stats = MapStatsOf(map, seed);
  if (order.Kind == TListOrder::ByMeasure) {
    TSeaMask isSea;
    SeaMaskOfTerrain(map, isSea);
    stats.Shape = ShapeOf(isSea, {}, ShapePartOf(order.Measure));
    const int value = MeasureValue(stats, order.Measure);
    return order.Fewest ? value : -value;
  }
  // Rarity weighs every measure, so it needs the whole shape; the smallest share, the rarest
  // world, sorts first.
  stats.Shape = ShapeOfTerrain(map);
  return Headline(RarityOf(*census, stats)).Rarest();
}

}  // namespace

std::string ListOrderText(const TListOrder& order) {
  switch (order.Kind) {
    case TListOrder::Listed:
      return {};
    case TListOrder::ByRarity:
      return "rarity";
    case TListOrder::ByMeasure:
      break;
  }
  std::string text = order.Fewest ? "-" : "";
  text += MeasureNames[order.Measure];
  return text;
}

std::optional<TListOrder> ListOrderOfText(std::string_view text) {
  // Comparing with the text of each choice keeps reading and writing the names in step.
  for (const TListOrder& order : ListOrderChoices())
    if (ListOrderText(order) == text) return order;
  return std::nullopt;
}

std::vector<TListOrder> ListOrderChoices() {
  std::vector<TListOrder> choices{{}};
  for (int m = 0; m < MeasureCount; ++m)
    for (const bool fewest : {false, true})
      choices.push_back({TListOrder::ByMeasure, m, fewest});
  choices.push_back({TListOrder::ByRarity});
  return choices;
}

std::vector<double> OrderKeys(std::span<const int32_t> seeds,
                              const TListOrder& order, const TCensus* census) {
  std::vector<double> keys(seeds.size(), 0.0);
  if (order.Kind == TListOrder::Listed) return keys;
  if (order.Kind == TListOrder::ByRarity && !census)
    throw std::invalid_argument("an order by rarity needs a census");
  std::vector<TGenMap> maps(TBatchClassifier::kLanes);
  for (size_t first = 0; first < seeds.size(); first += maps.size()) {
    const auto batch =
        seeds.subspan(first, std::min(maps.size(), seeds.size() - first));
    GenerateMany(batch, maps);
    // The maps are reused, so after a short last batch those past its size still hold earlier
    // worlds.
    for (size_t i = 0; i < batch.size(); ++i)
      keys[first + i] = KeyOf(maps[i], batch[i], order, census);
  }
  return keys;
}

std::vector<uint32_t> PositionsByKey(std::span<const double> keys) {
  std::vector<uint32_t> positions(keys.size());
  std::iota(positions.begin(), positions.end(), 0u);
  // Stability keeps ties in list order: keys 5, 3, 5 give positions 1, 0, 2.
  std::stable_sort(positions.begin(), positions.end(),
                   [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
  return positions;
}

std::optional<std::vector<uint32_t>> ListOrderOf(
    std::span<const int32_t> seeds, const TListOrder& order,
    const TCensus* census, unsigned threads,
    const std::function<bool(size_t done)>& going) {
  if (order.Kind == TListOrder::ByRarity && !census)
    throw std::invalid_argument("an order by rarity needs a census");
  std::vector<double> keys(seeds.size());
  // Rounded up: 10,000 seeds make 3 blocks, the last of 1,808.
  const auto blocks =
      static_cast<int64_t>((seeds.size() + kBlock - 1) / kBlock);
  size_t done = 0;
  bool stopped = false;
  using TKeys = std::vector<double>;
  RunInOrderOf<TKeys>(
      blocks, std::max(1u, threads),
      [&] {
        return [&](int64_t block, const std::atomic<bool>&) {
          const size_t first = static_cast<size_t>(block) * kBlock;
          return std::optional<TKeys>(OrderKeys(
              seeds.subspan(first, std::min(kBlock, seeds.size() - first)),
              order, census));
        };
      },
      [&](TKeys&& block) {
        // Blocks must arrive in order, since the count done so far is also the offset written to.
        std::copy(block.begin(), block.end(),
                  keys.begin() + static_cast<std::ptrdiff_t>(done));
        done += block.size();
        return !(stopped = !going(done));
      },
      [&] { return !(stopped = !going(done)); });
  // A stopped run has keys still at 0, so no order is given.
  if (stopped) return std::nullopt;
  return PositionsByKey(keys);
}
