// The engine of the web page: the same generation, pictures, seed text and
// search filters as the programs, exported to JavaScript as plain C
// functions over buffers of this module's memory (engine.js wraps them).
// One instance per page and per worker; nothing here is shared between
// threads.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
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

namespace {

// The last call that failed: its message in English, and for a search
// request what was wrong (TSearchError's fault, field and text), which the
// page says in its own language.
std::string error;
int errorFault = -1;
std::string errorField, errorText, errorOther;
int64_t errorLow = 0, errorHigh = 0;
int errorListKind = -1;     // TSeedListError's kind, or -1
int64_t errorListLine = 0;  // and its line

auto map = std::make_unique<TGenMap>();
std::vector<uint8_t> bytes;  // the last picture or file made
std::vector<int32_t> measures;

// The sketch being drawn, the request being put together, and the search.
TSketch sketch;
TSearchTexts texts;
bool useSketch = false;
std::optional<TSearchRequest> request;
std::optional<TSpanMatcher> matcher;
std::optional<TRankedMaps> kept;       // nearest or top
std::optional<TChunkedAnswer> answer;  // of the page's workers' chunks
std::vector<int32_t> found;            // (seed, distance or value) pairs
std::optional<TCensus> census;         // for rarity, once the page gave it
std::vector<double> shares;            // of the last vl_rarity
std::vector<double> keys;              // of the last vl_order_keys
std::vector<uint32_t> positions;       // of the last vl_positions_by_key
TPalette palette = TPalette::Window;   // of the views (vl_set_palette)

void Generate(int32_t seed) { map->GenerateAnew(seed); }

const uint8_t* Rgba(const TRgbRaster& picture) {
  bytes = PixelsOf(picture, TPixelLayout::Rgba);
  return bytes.data();
}

void Failed(const std::exception& e) {
  error = e.what();
  errorFault = -1;
  errorField.clear();
  errorText.clear();
  errorOther.clear();
  errorListKind = -1;
  if (const auto* l = dynamic_cast<const TSeedListError*>(&e)) {
    errorListKind = l->Kind;
    errorListLine = l->Line;
  }
  if (const auto* s = dynamic_cast<const TSearchError*>(&e)) {
    errorFault = s->Fault;
    errorField = s->Field;
    errorText = s->Text;
    errorOther = s->Other;
    errorLow = s->Low;
    errorHigh = s->High;
  } else if (const auto* c = dynamic_cast<const EConvertError*>(&e)) {
    errorFault = TSearchError::NotASeed;
    errorText = c->Text();
  }
}

}  // namespace

extern "C" {

// What the last call that failed said: in English (vl_error), and what was
// wrong for the page's own words: the fault (TSearchError::TFault; -1 for
// any other), the request's field, the text at fault, and a count's
// bounds.
EMSCRIPTEN_KEEPALIVE const char* vl_error() { return error.c_str(); }
EMSCRIPTEN_KEEPALIVE int vl_error_fault() { return errorFault; }
EMSCRIPTEN_KEEPALIVE const char* vl_error_field() { return errorField.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* vl_error_text() { return errorText.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* vl_error_other() { return errorOther.c_str(); }
EMSCRIPTEN_KEEPALIVE double vl_error_low() {
  return static_cast<double>(errorLow);
}
EMSCRIPTEN_KEEPALIVE double vl_error_high() {
  return static_cast<double>(errorHigh);
}
// A seed list's fault (TSeedListError's kind: 1 not a seed, 2 a NUL byte, 3
// a line too long, 4 out of memory; -1 none) and its line, the first 1.
EMSCRIPTEN_KEEPALIVE int vl_error_list_kind() { return errorListKind; }
EMSCRIPTEN_KEEPALIVE double vl_error_list_line() {
  return static_cast<double>(errorListLine);
}

// Seed text as the window's page box reads it, all `length` bytes of it (a
// NUL byte too): 1 and the seed, or 0 and the error (vl_error_text: the
// text).
EMSCRIPTEN_KEEPALIVE int vl_parse_seed(const char* text, uint32_t length,
                                       int32_t* seed) {
  try {
    *seed = StrToSeed({text, length});
    return 1;
  } catch (const EConvertError& e) {
    Failed(e);
    return 0;
  }
}

// The palette of the views: 0 the window's colours, 1 the colour-blind
// one. The thumbnails, vl_view_picture, vl_difference and vl_class_colour
// draw in it; the window's picture and BMP keep the window's colours.
EMSCRIPTEN_KEEPALIVE void vl_set_palette(int colourBlind) {
  palette = colourBlind ? TPalette::ColourBlind : TPalette::Window;
}

// The colour of a terrain class (0 ... 5) in the views' palette as
// 0xRRGGBB, and the names of the measures (MeasureNames: the six classes,
// then the four shape measures).
EMSCRIPTEN_KEEPALIVE int32_t vl_class_colour(int c) {
  const TColor colour = PaletteColors(palette)[c];
  return colour.R << 16 | colour.G << 8 | colour.B;
}
// A contact sheet's layout (SheetLayout) for `listed` worlds at `scale`,
// kept for vl_sheet_part: 0 the worlds drawn, 1 columns, 2 rows, 3 width,
// 4 height, 5 a cell's width, 6 its height, 7 the gap, 8 a caption line's
// height, 9 the title line's; and the top left of world i's thumbnail.
TSheetLayout sheetLayout;
EMSCRIPTEN_KEEPALIVE void vl_sheet(double listed, int scale) {
  sheetLayout = SheetLayout(static_cast<int64_t>(listed), scale);
}
EMSCRIPTEN_KEEPALIVE int vl_sheet_part(int part) {
  const TSheetLayout& l = sheetLayout;
  const int parts[] = {l.Count,
                       l.Columns,
                       l.Rows,
                       l.Width(),
                       l.Height(),
                       l.CellWidth(),
                       l.CellHeight(),
                       TSheetLayout::kGap,
                       TSheetLayout::kCaption,
                       TSheetLayout::kTitle};
  return part >= 0 && part < 10 ? parts[part] : 0;
}
EMSCRIPTEN_KEEPALIVE int vl_sheet_x(int i) {
  return sheetLayout.ThumbnailAt(i).first;
}
EMSCRIPTEN_KEEPALIVE int vl_sheet_y(int i) {
  return sheetLayout.ThumbnailAt(i).second;
}

// The most matches the page keeps of a search that lists them.
EMSCRIPTEN_KEEPALIVE double vl_max_kept() {
  return static_cast<double>(kMaxKept);
}

// The measures (MeasureNames: the classes' first, by their codes); a
// measure past the last has the empty name.
EMSCRIPTEN_KEEPALIVE int vl_measure_count() { return MeasureCount; }
EMSCRIPTEN_KEEPALIVE int vl_class_count() { return TerrainClassCount; }
EMSCRIPTEN_KEEPALIVE const char* vl_measure_name(int measure) {
  return measure >= 0 && measure < MeasureCount ? MeasureNames[measure] : "";
}
EMSCRIPTEN_KEEPALIVE int vl_any_land_grey() { return kAnyLandGrey; }

EMSCRIPTEN_KEEPALIVE int32_t vl_clock_seed(uint32_t msSinceMidnight) {
  return ClockSeed(msSinceMidnight);
}

// The classes of the seed's map, 6144 bytes column by column (x * 64 + y).
EMSCRIPTEN_KEEPALIVE const uint8_t* vl_map(int32_t seed) {
  Generate(seed);
  return &map->Terrain[0][0];
}

// The seed's picture as the window draws it: 576 x 384 RGBA.
EMSCRIPTEN_KEEPALIVE const uint8_t* vl_picture(int32_t seed) {
  Generate(seed);
  return Rgba(MapPicture(*map));
}

// The same in the views' palette, for the detail.
EMSCRIPTEN_KEEPALIVE const uint8_t* vl_view_picture(int32_t seed) {
  Generate(seed);
  return Rgba(MapPicture(*map, 1, true, palette));
}

// A pixel a cell: 96 x 64 RGBA in the views' palette, for the wall.
EMSCRIPTEN_KEEPALIVE const uint8_t* vl_thumbnail(int32_t seed) {
  Generate(seed);
  return Rgba(CellPicture(*map, palette));
}

// Two worlds laid over each other (DifferencePicture): 576 x 384 RGBA, and
// their distance as `--like` measures it in *distance.
EMSCRIPTEN_KEEPALIVE const uint8_t* vl_difference(int32_t first, int32_t second,
                                                  int32_t* distance) {
  auto other = std::make_unique<TGenMap>();
  other->GenerateAnew(first);
  Generate(second);
  *distance = SketchDistance(TSketch::OfMap(*other), *map);
  return Rgba(DifferencePicture(*other, *map, palette));
}

// The BMP file the window saves for the seed; its size in *size.
EMSCRIPTEN_KEEPALIVE const uint8_t* vl_bmp(int32_t seed, uint32_t* size) {
  bytes = MapBmp(seed);
  *size = static_cast<uint32_t>(bytes.size());
  return bytes.data();
}

// The stats row of the seed with the shape measures, column by column as
// vl_column_name names them (the tool's `stats --shape`); the checksum is
// its 32 bits.
EMSCRIPTEN_KEEPALIVE const int32_t* vl_measures(int32_t seed) {
  Generate(seed);
  TMapStats stats = MapStatsOf(*map, seed);
  stats.Shape = ShapeOfTerrain(*map);
  measures.clear();
  for (const TStatsColumn& column : StatsColumns(true))
    measures.push_back(
        static_cast<int32_t>(ColumnValue(stats, column).value_or(0)));
  return measures.data();
}
EMSCRIPTEN_KEEPALIVE int vl_column_count() {
  return static_cast<int>(StatsColumns(true).size());
}
EMSCRIPTEN_KEEPALIVE const char* vl_column_name(int column) {
  return StatsColumns(true)[static_cast<size_t>(column)].Name;
}

// The sketch being drawn: 6144 cells column by column, each a class (0 ...
// 5), 0xFE for any land or 0xFF for don't care.
EMSCRIPTEN_KEEPALIVE uint8_t* vl_sketch() { return &sketch.Cell[0][0]; }

// Reads a decoded picture (RGBA, rows from the top) into the sketch: 1, or
// 0 and why not (vl_error).
EMSCRIPTEN_KEEPALIVE int vl_sketch_from_pixels(int width, int height,
                                               const uint8_t* rgba) {
  if (!IsSketchSize(width, height)) {
    error = std::to_string(width) + " x " + std::to_string(height) +
            " pixels; expected 96 x 64 (a pixel a cell) or 576 x 384 (a map "
            "picture)";
    return 0;
  }
  sketch = SketchOfPixels(width, height,
                          {rgba, static_cast<size_t>(width) * height * 4});
  return 1;
}

// The sketch as the 96 x 64 RGBA picture that `find --shape-of` reads.
EMSCRIPTEN_KEEPALIVE const uint8_t* vl_sketch_picture() {
  return Rgba(SketchPicture(sketch));
}

// The search request, in the words of `find`'s options: reset, then each
// field's text ("range", "min", "max", "like", "within", "nearest",
// "limit", "top", "by"; min and max once per bound), the sketch if it is the
// likeness, then vl_search_start, which checks it all.
EMSCRIPTEN_KEEPALIVE void vl_request_reset() {
  texts = {};
  useSketch = false;
}

EMSCRIPTEN_KEEPALIVE void vl_request_text(const char* field, const char* text,
                                          uint32_t length) {
  const std::string name = field, value(text, length);
  if (name == "range") texts.Range = value;
  if (name == "min") texts.Min.push_back(value);
  if (name == "max") texts.Max.push_back(value);
  if (name == "like") texts.Like = value;
  if (name == "within") texts.Within = value;
  if (name == "nearest") texts.Nearest = value;
  if (name == "limit") texts.Limit = value;
  if (name == "top") texts.Top = value;
  if (name == "by") texts.By = value;
}

EMSCRIPTEN_KEEPALIVE void vl_request_use_sketch() { useSketch = true; }

// Starts the search the request describes: 1, or 0 and what is wrong
// (vl_error and friends).
EMSCRIPTEN_KEEPALIVE int vl_search_start() {
  answer.reset();  // it holds the request
  matcher.reset();
  kept.reset();
  request.reset();
  found.clear();
  try {
    request = SearchRequestOf(
        texts, useSketch ? std::make_shared<const TSketch>(sketch) : nullptr);
  } catch (const TSearchError& e) {
    Failed(e);
    return 0;
  }
  matcher.emplace(*request);
  if (request->Ranked()) kept.emplace(*request);
  return 1;
}

// The request's range, its limit (0: none), the K it keeps (nearest or
// top; 0: none), and whether the fewest rank first.
EMSCRIPTEN_KEEPALIVE double vl_search_first() {
  return request ? static_cast<double>(request->Range.First) : 0;
}
EMSCRIPTEN_KEEPALIVE double vl_search_last() {
  return request ? static_cast<double>(request->Range.Last) : -1;
}
EMSCRIPTEN_KEEPALIVE double vl_search_limit() {
  return request ? static_cast<double>(request->Limit.value_or(0)) : 0;
}
EMSCRIPTEN_KEEPALIVE int vl_search_nearest() {
  return request ? static_cast<int>(request->Nearest.value_or(0)) : 0;
}
EMSCRIPTEN_KEEPALIVE int vl_search_top() {
  return request ? static_cast<int>(request->Top.value_or(0)) : 0;
}
EMSCRIPTEN_KEEPALIVE int vl_search_fewest() {
  return request && request->Fewest;
}

// Searches `count` seeds from `first`, within the request's range. Returns
// the matches, (seed, distance) pairs, and their number in *pairs; with
// nearest, the K nearest so far; with top, the K top so far, (seed, value)
// pairs.
EMSCRIPTEN_KEEPALIVE const int32_t* vl_search(int32_t first, uint32_t count,
                                              uint32_t* pairs) {
  *pairs = 0;
  if (!matcher || count == 0) return nullptr;  // no search started
  std::vector<TMapStats> matches;
  matcher->Match(
      first, std::min<int64_t>(int64_t{first} + count - 1, request->Range.Last),
      matches, kept ? &kept->Bar() : nullptr);
  found.clear();
  const std::vector<TMapStats> best = kept ? [&] {
    for (const TMapStats& match : matches) kept->Offer(match, match.Seed);
    return kept->Sorted();
  }() : std::move(matches);
  for (const TMapStats& match : best) {
    found.push_back(match.Seed);
    found.push_back(request->Top ? MeasureValue(match, request->By)
                                 : match.Distance.value_or(0));
  }
  *pairs = static_cast<uint32_t>(found.size() / 2);
  return found.data();
}

// The answer of the search started here, its chunks searched by the
// page's workers (vl_search there) and given back in any order
// (TChunkedAnswer): vl_answer_start cuts the range into chunks of
// `chunkSeeds` and says how many; vl_answer_add takes chunk `index`'s
// `count` (seed, value) pairs and says whether the answer is now known;
// vl_answer_rows gives the rows as they stand, as pairs, their number in
// *count.
EMSCRIPTEN_KEEPALIVE double vl_answer_start(double chunkSeeds) {
  answer.reset();
  if (!request) return 0;
  answer.emplace(*request, static_cast<int64_t>(chunkSeeds));
  return static_cast<double>(answer->Chunks());
}
EMSCRIPTEN_KEEPALIVE int vl_answer_add(double index, const int32_t* pairs,
                                       uint32_t count) {
  if (!answer) return 0;
  std::vector<TChunkedAnswer::TRow> rows;
  for (uint32_t i = 0; i < count; ++i)
    rows.emplace_back(pairs[2 * i], pairs[2 * i + 1]);
  answer->Add(static_cast<int64_t>(index), rows);
  return answer->Known() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const int32_t* vl_answer_rows(uint32_t* count) {
  found.clear();
  if (answer)
    for (const auto& [seed, value] : answer->Rows()) {
      found.push_back(seed);
      found.push_back(value);
    }
  *count = static_cast<uint32_t>(found.size() / 2);
  return found.data();
}
// Whether the cap of matches kept cut the rows; seeds searched so far; the
// K-th's value with top once K are kept (vl_answer_has_kth).
EMSCRIPTEN_KEEPALIVE int vl_answer_full() { return answer && answer->Full(); }
EMSCRIPTEN_KEEPALIVE double vl_answer_searched() {
  return answer ? static_cast<double>(answer->Searched()) : 0;
}
EMSCRIPTEN_KEEPALIVE int vl_answer_has_kth() {
  return answer && answer->Kth() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int vl_answer_kth() {
  return answer ? answer->Kth().value_or(0) : 0;
}

// The rows `vorlune-cli find --shape` prints for `count` seeds found by the
// last search started, in their order, as CSV (the distance column when
// the search has one), in *size bytes: the results saved as the tool's own
// file, which opens again as a seed list.
EMSCRIPTEN_KEEPALIVE const uint8_t* vl_found_csv(const int32_t* seeds,
                                                 uint32_t count,
                                                 uint32_t* size) {
  std::string text;
  if (request) {
    text = StatsHeader(TOutputFormat::Csv, true, request->Distance());
    TSeedMatcher rows(request->Filter, true);
    for (uint32_t i = 0; i < count; ++i)
      if (std::optional<TMapStats> stats = rows.Match(seeds[i])) {
        if (!request->Distance()) stats->Distance.reset();
        text += StatsRow(*stats, TOutputFormat::Csv);
      }
  }
  bytes.assign(text.begin(), text.end());
  *size = static_cast<uint32_t>(bytes.size());
  return bytes.data();
}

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

// The seed's rarest measure said as every surface says it (SayRarity):
// its measure, 1 for the most (0 the least), the percentage's text and one
// world in how many (-1: none as rare), through vl_rarity_said_part, and
// the percentage by vl_rarity_said_percent; 0 without a census.
TRaritySaid raritySaid;
int raritySaidMeasure = 0;
EMSCRIPTEN_KEEPALIVE int vl_rarity_said(int32_t seed) {
  if (!census) return 0;
  Generate(seed);
  TMapStats stats = MapStatsOf(*map, seed);
  stats.Shape = ShapeOfTerrain(*map);
  const TRarity headline = Headline(RarityOf(*census, stats));
  raritySaid = SayRarity(headline);
  raritySaidMeasure = headline.Measure;
  return 1;
}
EMSCRIPTEN_KEEPALIVE double vl_rarity_said_part(int part) {
  if (part == 0) return raritySaidMeasure;
  if (part == 1) return raritySaid.Most ? 1 : 0;
  return raritySaid.OneIn ? static_cast<double>(*raritySaid.OneIn) : -1;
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
