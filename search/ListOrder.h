#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/Census.h"

// The orders a list of worlds (search results, favourites, a list file)
// can be shown in besides its own: by a measure, the most or the least
// first, or by rarity, the rarest first (the world's rarest measure in the
// census, as its rarity line says it).
struct TListOrder {
  enum TKind { Listed, ByMeasure, ByRarity } Kind = Listed;
  int Measure = 0;      // TMeasure, for ByMeasure
  bool Fewest = false;  // the least first, for ByMeasure
  friend bool operator==(const TListOrder&, const TListOrder&) = default;
};

// An order as text, the one form every surface keeps and reads (the
// Atlas's box and settings, the page's choices): "" its own order, NAME
// the most of a measure first, -NAME the least first, "rarity".
std::string ListOrderText(const TListOrder& order);
// The order of a text ListOrderText gives; nothing for any other text.
std::optional<TListOrder> ListOrderOfText(std::string_view text);
// Every order a list can be shown in, in the order a surface offers them:
// its own, then each measure the most and the least first, then rarity.
std::vector<TListOrder> ListOrderChoices();

// Each seed's key in the order, the lowest first: a measure's value
// (negated for the most first) or the rarest share. Listed gives zeros;
// ByRarity needs the census.
std::vector<double> OrderKeys(std::span<const int32_t> seeds,
                              const TListOrder& order, const TCensus* census);

// The positions 0 ... n - 1 of the keys, lowest first; ties keep the
// list's order.
std::vector<uint32_t> PositionsByKey(std::span<const double> keys);

// Both, in blocks on `threads` threads. `going(done)` is told how many
// seeds have their key after each block; when it answers false the work
// stops and there is no order.
std::optional<std::vector<uint32_t>> ListOrderOf(
    std::span<const int32_t> seeds, const TListOrder& order,
    const TCensus* census, unsigned threads,
    const std::function<bool(size_t done)>& going);
