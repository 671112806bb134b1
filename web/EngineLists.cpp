// The engine's lists: seed lists read and written (the favourites), the
// census for rarity, the orders a list is shown in, and rarity said.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/ClockSeed.h"
#include "core/GenMap.h"
#include "core/MapStats.h"
#include "core/Measures.h"
#include "core/SeedText.h"
#include "core/Shape.h"
#include "core/Sketch.h"
#include "core/StatsFormat.h"
#include "picture/Bmp.h"
#include "picture/MapPicture.h"
#include "picture/RgbRaster.h"
#include "picture/SheetLayout.h"
#include "picture/SketchPixels.h"
#include "search/Bounds.h"
#include "search/Census.h"
#include "search/ChunkedAnswer.h"
#include "search/ListOrder.h"
#include "search/SearchDriver.h"
#include "search/SearchError.h"
#include "search/SearchRequest.h"
#include "search/SeedList.h"
#include "search/SeedRange.h"
#include "web/EngineState.h"

using namespace web;

namespace {
std::vector<double> shares;       // of the last vl_rarity
std::vector<double> keys;         // of the last vl_order_keys
std::vector<uint32_t> positions;  // of the last vl_positions_by_key
}  // namespace

extern "C" {

// A seed list given as text (the page's favourites: "12345  # a note"), by
// the tool's rules: the number of seeds, or -1 and what is wrong
// (vl_error); then each seed and its note (empty: none), and the lines
// whose note was cut to the format's bound or cleaned of control
// characters (how many, and the first).
std::vector<int32_t> listSeeds;
TSeedNotes listNotes;
std::string listNote;
EMSCRIPTEN_KEEPALIVE int vl_seed_list(const char* text, uint32_t length) {
  listSeeds.clear();
  listNotes.Clear();
  try {
    listSeeds = SeedListOf({text, length}, "the list", &listNotes);
    return static_cast<int>(listSeeds.size());
  } catch (const std::exception& e) {
    Failed(e);
    return -1;
  }
}
EMSCRIPTEN_KEEPALIVE int32_t vl_seed_list_seed(int i) {
  return listSeeds[static_cast<size_t>(i)];
}
EMSCRIPTEN_KEEPALIVE const char* vl_seed_list_note(int i) {
  listNote = listNotes.Find(i);
  return listNote.c_str();
}
EMSCRIPTEN_KEEPALIVE double vl_seed_list_altered() {
  return static_cast<double>(listNotes.AlteredCount);
}
EMSCRIPTEN_KEEPALIVE double vl_seed_list_first_altered() {
  return listNotes.Altered.empty() ? 0
                                   : static_cast<double>(listNotes.Altered[0]);
}

// A note as the list format keeps it (SeedNote): one line, no control
// characters, at most kMaxSeedNoteBytes bytes.
std::string cleanNote;
EMSCRIPTEN_KEEPALIVE const char* vl_seed_note(const char* text,
                                              uint32_t length) {
  cleanNote = SeedNote({text, length});
  return cleanNote.c_str();
}
EMSCRIPTEN_KEEPALIVE int vl_seed_note_bytes() {
  return static_cast<int>(kMaxSeedNoteBytes);
}

// A seed list written as text (the favourites exported and kept): cleared,
// then each seed with its note (length 0: none), then the text.
std::vector<int32_t> textSeeds;
TSeedNotes textNotes;
std::string listText;
EMSCRIPTEN_KEEPALIVE void vl_list_clear() {
  textSeeds.clear();
  textNotes.Clear();
}
EMSCRIPTEN_KEEPALIVE void vl_list_add(int32_t seed, const char* note,
                                      uint32_t length) {
  textNotes.Set(static_cast<int64_t>(textSeeds.size()), {note, length});
  textSeeds.push_back(seed);
}
EMSCRIPTEN_KEEPALIVE const char* vl_list_text() {
  listText = SeedListText(textSeeds, textNotes);
  return listText.c_str();
}

// The census for rarity, the text of its file: 1, or 0 and why not.
EMSCRIPTEN_KEEPALIVE int vl_census_load(const char* text, uint32_t length) {
  try {
    census = ParseCensus({text, length});
    return 1;
  } catch (const std::exception& e) {
    Failed(e);
    return 0;
  }
}
EMSCRIPTEN_KEEPALIVE double vl_census_worlds() {
  return census ? static_cast<double>(census->Worlds) : 0;
}
// 1 when the census counts all 2^32 seeds.
// 1 when the census is unfinished or one shard of a split: rarity from it
// is said to be so.
EMSCRIPTEN_KEEPALIVE int vl_census_partial() {
  return census && !census->Whole() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int vl_census_whole() {
  return census && census->Rule.Kind == TCensusRule::Range &&
         census->Worlds == int64_t{1} << 32;
}

// The census's record holders, each world once, measure by measure, the
// most then the fewest: (seed, measure, 1 for the most or 0, rank from 1)
// for each, their number in *count (0: no census, or none in it).
std::vector<int32_t> records;
EMSCRIPTEN_KEEPALIVE const int32_t* vl_census_records(uint32_t* count) {
  records.clear();
  std::unordered_set<int32_t> seen;
  if (census && census->Records > 0)
    for (int m = 0; m < MeasureCount; ++m)
      for (const bool most : {true, false}) {
        int rank = 0;
        for (const auto& e :
             (most ? census->Most : census->Fewest)[m].Sorted()) {
          ++rank;
          if (seen.insert(e.Seed).second)
            records.insert(records.end(), {e.Seed, m, most ? 1 : 0, rank});
        }
      }
  *count = static_cast<uint32_t>(records.size() / 4);
  return records.data();
}

// A list's order (TListOrder): kind 0 as listed, 1 by a measure (the least
// first when `fewest`), 2 by rarity (needs the census). vl_order_keys gives
// the key of each of `count` seeds, lowest first, a block at a time so that
// the page can show progress; vl_positions_by_key then the positions of
// all the keys given, ties in list order.
EMSCRIPTEN_KEEPALIVE const double* vl_order_keys(const int32_t* seeds,
                                                 uint32_t count, int kind,
                                                 int measure, int fewest) {
  if (kind < TListOrder::Listed || kind > TListOrder::ByRarity || measure < 0 ||
      measure >= MeasureCount) {
    Failed(std::invalid_argument("no such order"));
    return nullptr;
  }
  const TListOrder order{static_cast<TListOrder::TKind>(kind), measure,
                         fewest != 0};
  try {
    keys = OrderKeys({seeds, count}, order, census ? &*census : nullptr);
    return keys.data();
  } catch (const std::exception& e) {
    Failed(e);
    return nullptr;
  }
}
// The orders a list can be shown in (ListOrderChoices), each as its text
// (ListOrderText, the value the page keeps) and its parts for
// vl_order_keys; -1 for a choice past the last.
EMSCRIPTEN_KEEPALIVE int vl_order_count() {
  return static_cast<int>(ListOrderChoices().size());
}
EMSCRIPTEN_KEEPALIVE const char* vl_order_text(int choice) {
  static std::string text;
  const auto choices = ListOrderChoices();
  text = choice >= 0 && choice < static_cast<int>(choices.size())
             ? ListOrderText(choices[static_cast<size_t>(choice)])
             : "";
  return text.c_str();
}
EMSCRIPTEN_KEEPALIVE int vl_order_part(int choice, int part) {
  const auto choices = ListOrderChoices();
  if (choice < 0 || choice >= static_cast<int>(choices.size())) return -1;
  const TListOrder& o = choices[static_cast<size_t>(choice)];
  return part == 0 ? o.Kind : part == 1 ? o.Measure : o.Fewest ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const uint32_t* vl_positions_by_key(const double* given,
                                                         uint32_t count) {
  positions = PositionsByKey({given, count});
  return positions.data();
}

// How rare the seed's world is by one measure (-1: its rarest), said as
// every surface says it (SayRarity): the measure, 1 for the most (0 the least),
// one world in how many (-1: none as rare), the exact count of the rare (-1:
// not so rare) and the world's value, through vl_rarity_said_part 0 ... 4,
// and the percentage's text by vl_rarity_said_percent; 0 without a census.
TRaritySaid raritySaid;
int raritySaidMeasure = 0, raritySaidValue = 0;
EMSCRIPTEN_KEEPALIVE int vl_rarity_said(int32_t seed, int measure) {
  if (!census || measure >= MeasureCount) return 0;
  Generate(seed);
  TMapStats stats = MapStatsOf(*map, seed);
  stats.Shape = ShapeOfTerrain(*map);
  const std::vector<TRarity> rarity = RarityOf(*census, stats);
  const TRarity said =
      measure < 0 ? Headline(rarity) : rarity[static_cast<size_t>(measure)];
  raritySaid = SayRarity(said);
  raritySaidMeasure = said.Measure;
  raritySaidValue = said.Value;
  return 1;
}
EMSCRIPTEN_KEEPALIVE double vl_rarity_said_part(int part) {
  switch (part) {
    case 0:
      return raritySaidMeasure;
    case 1:
      return raritySaid.Most ? 1 : 0;
    case 2:
      return raritySaid.OneIn ? static_cast<double>(*raritySaid.OneIn) : -1;
    case 3:
      return raritySaid.Exactly ? static_cast<double>(*raritySaid.Exactly) : -1;
    default:
      return raritySaidValue;
  }
}
EMSCRIPTEN_KEEPALIVE const char* vl_rarity_said_percent() {
  return raritySaid.Percent.c_str();
}

// How rare the seed's world is: for each measure (MeasureNames' order) the
// share of the census's worlds with a value at least and at most its own,
// then the rarest measure; nothing without a census.
EMSCRIPTEN_KEEPALIVE const double* vl_rarity(int32_t seed) {
  if (!census) return nullptr;
  Generate(seed);
  TMapStats stats = MapStatsOf(*map, seed);
  stats.Shape = ShapeOfTerrain(*map);
  const std::vector<TRarity> rarity = RarityOf(*census, stats);
  shares.clear();
  for (const TRarity& r : rarity) {
    shares.push_back(r.AtLeast);
    shares.push_back(r.AtMost);
  }
  shares.push_back(Headline(rarity).Measure);
  return shares.data();
}

}  // extern "C"
