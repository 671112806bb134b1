// How rare a world is, by a census: its shares, its headline, the words
// every surface says them in, and the sums a ranking by rarity reads.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Crc32.h"
#include "search/Census.h"

// Turns each histogram into two running sums, so that RarerWorlds needs one lookup for each tail
// of a measure. In a census of 10 worlds with the histogram 2, 3, 5, the value 1 has 5 worlds at
// most and 10 - 5 + 3 = 8 at least: the worlds of the value itself count in both.
TRarityCounts::TRarityCounts(const TCensus& census) : worlds_(census.Worlds) {
  for (int m = 0; m < MeasureCount; ++m) {
    const std::vector<int64_t>& h = census.Histogram[m];
    std::vector<int64_t>& atMost = atMost_[m];
    std::vector<int64_t>& atLeast = atLeast_[m];
    atMost.resize(h.size());
    atLeast.resize(h.size());
    int64_t below = 0;
    for (size_t v = 0; v < h.size(); ++v) {
      below += h[v];
      atMost[v] = below;
      atLeast[v] = worlds_ - below + h[v];
    }
  }
  // The CRC of the rows joins the rule and the shard in the id, so that censuses of the same rule
  // and shard but with other rows can be told apart.
  const std::string rows = census.Rows();
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08x", Crc32(rows.data(), rows.size()));
  id_ = census.Rule.Text();
  id_ += ',';
  id_ += std::to_string(census.ShardIndex) + "/" +
         std::to_string(census.ShardCount) + "," + crc;
}

int64_t TRarityCounts::RarerWorlds(const TMapStats& stats) const {
  int64_t fewest = worlds_;
  for (int m = 0; m < MeasureCount; ++m) {
    const int value = MeasureValue(stats, m);
    // The range is tested first, as the value indexes the tables below.
    if (value < 0 || value >= TCensus::kValues) return 0;  // none as extreme
    const auto v = static_cast<size_t>(value);
    fewest = std::min({fewest, atLeast_[m][v], atMost_[m][v]});
  }
  return fewest;
}

std::vector<TRarity> RarityOf(const TCensus& census, const TMapStats& stats) {
  std::vector<TRarity> rarity;
  for (int m = 0; m < MeasureCount; ++m) {
    // The measures from TerrainClassCount on are read from Shape, so the stats must carry one.
    const int value =
        m < TerrainClassCount ? stats.Counts[m] : MeasureOf(*stats.Shape, m);
    rarity.push_back({m, census.AtLeast(m, value), census.AtMost(m, value),
                      value, census.Worlds});
  }
  return rarity;
}

TRarity Headline(const std::vector<TRarity>& rarity) {
  // The list must not be empty, as the result is dereferenced; of equal shares the first one
  // listed wins.
  return *std::min_element(rarity.begin(), rarity.end(),
                           [](const TRarity& a, const TRarity& b) {
                             return a.Rarest() < b.Rarest();
                           });
}

TRaritySaid SayRarity(const TRarity& r) {
  TRaritySaid said;
  said.Most = r.AtLeast <= r.AtMost;
  const double share = said.Most ? r.AtLeast : r.AtMost;
  const double percent = 100 * share;
  // Three significant figures as fixed decimals: 2 - the leading digit's
  // power of ten, 0 from 100 up.
  const int decimals =
      percent > 0
          ? std::clamp(2 - static_cast<int>(std::floor(std::log10(percent))), 0,
                       20)
          : 0;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, percent);
  said.Percent = text;
  if (share > 0) {
    const double n = 1 / share;
    // Three significant figures here too: a share of 0.00012 gives n = 8333.3 and the unit 10, so
    // 833 * 10 = 8330. Below 1000 the unit is 1.
    const double unit =
        n < 1000 ? 1 : std::pow(10.0, std::floor(std::log10(n)) - 2);
    said.OneIn = static_cast<int64_t>(std::llround(n / unit)) *
                 static_cast<int64_t>(unit);
  }
  // The count is the share's numerator, exact in a double up to 2^53.
  const auto worlds =
      static_cast<int64_t>(std::llround(share * static_cast<double>(r.Worlds)));
  if (worlds >= 1 && worlds <= kExactlyRare) said.Exactly = worlds;
  return said;
}
