// The engine of the web page: the same generation, pictures, seed text and
// search filters as the programs, exported to JavaScript as plain C
// functions over buffers of this module's memory (engine.js wraps them).
// Here the errors, seeds, measures, maps, pictures and the sketch; the
// search in EngineSearch.cpp; seed lists, the census, orders and rarity in
// EngineLists.cpp. One instance per page and per worker.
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
#include "web/EngineState.h"

namespace web {

std::string error;
int errorFault = -1;
std::string errorField, errorText, errorOther;
int64_t errorLow = 0, errorHigh = 0;
int errorListKind = -1;     // TSeedListError's kind, or -1
int64_t errorListLine = 0;  // and its line

auto map = std::make_unique<TGenMap>();
std::vector<uint8_t> bytes;  // the last picture or file made

TSketch sketch;
TSearchTexts texts;
bool useSketch = false;
std::optional<TSearchRequest> request;
std::optional<TSpanMatcher> matcher;
std::optional<TRankedMaps> kept;       // nearest or top
std::optional<TChunkedAnswer> answer;  // of the page's workers' chunks
std::vector<int32_t> found;            // (seed, distance or value) pairs
std::optional<TCensus> census;         // for rarity, once the page gave it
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

}  // namespace web

using namespace web;

namespace {
std::vector<int32_t> measures;  // of the last vl_measures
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
// then the shape measures).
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

}  // extern "C"
