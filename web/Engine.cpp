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
#include <string>
#include <vector>

#include "core/ClockSeed.h"
#include "core/GenMap.h"
#include "core/MapStats.h"
#include "core/Measures.h"
#include "core/SeedSearch.h"
#include "core/SeedText.h"
#include "core/Shape.h"
#include "picture/Bmp.h"
#include "picture/MapPicture.h"
#include "picture/RgbRaster.h"
#include "picture/SketchPixels.h"
#include "search/Bounds.h"
#include "search/Nearest.h"
#include "search/SeedRange.h"

namespace {

std::string error;  // the message of the last call that failed
auto map = std::make_unique<TGenMap>();
std::vector<uint8_t> bytes;  // the last picture or file made
int32_t measures[TerrainClassCount + 5];

// The filter being put together, the sketch being drawn, and the search.
TSearchFilter filter;
TSketch sketch;
std::optional<TSeedMatcher> matcher;
std::optional<TNearest<char>> nearest;
std::vector<int32_t> found;  // (seed, distance) pairs

void Generate(int32_t seed) { map->GenerateAnew(seed); }

const uint8_t* Rgba(const TRgbRaster& picture) {
  bytes.resize(static_cast<size_t>(picture.Width()) * picture.Height() * 4);
  uint8_t* out = bytes.data();
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const TColor c = picture.Pixel(x, y);
      *out++ = c.R;
      *out++ = c.G;
      *out++ = c.B;
      *out++ = 255;
    }
  return bytes.data();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* vl_error() { return error.c_str(); }

// Seed text as the window's page box reads it: 1 and the seed, or 0 and
// the window's message (vl_error), in Japanese or, with `english`, in the
// tool's words.
EMSCRIPTEN_KEEPALIVE int vl_parse_seed(const char* text, int english,
                                       int32_t* seed) {
  try {
    *seed = StrToSeed(text);
    return 1;
  } catch (const EConvertError& e) {
    error = english ? NotASeed(e.Text()) : e.what();
    return 0;
  }
}

// The colour of a terrain class (0 ... 5) as 0xRRGGBB, and the names of the
// measures (MeasureNames: the six classes, then the four shape measures).
EMSCRIPTEN_KEEPALIVE int32_t vl_class_colour(int c) {
  const TColor colour = TerrainColors[c];
  return colour.R << 16 | colour.G << 8 | colour.B;
}
EMSCRIPTEN_KEEPALIVE const char* vl_measure_name(int measure) {
  return MeasureNames[measure];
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

// A pixel a cell: 96 x 64 RGBA, for the wall.
EMSCRIPTEN_KEEPALIVE const uint8_t* vl_thumbnail(int32_t seed) {
  Generate(seed);
  TRgbRaster picture(MapWidth, MapHeight);
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y)
      picture.SetPixel(x, y, TerrainColors[map->Terrain[x][y]]);
  return Rgba(picture);
}

// The BMP file the window saves for the seed; its size in *size.
EMSCRIPTEN_KEEPALIVE const uint8_t* vl_bmp(int32_t seed, uint32_t* size) {
  bytes = MapBmp(seed);
  *size = static_cast<uint32_t>(bytes.size());
  return bytes.data();
}

// The counts of the six classes, the checksum, then islands, largest_land,
// lakes and coast.
EMSCRIPTEN_KEEPALIVE const int32_t* vl_measures(int32_t seed) {
  Generate(seed);
  const TMapStats stats = MapStatsOf(*map, seed);
  const TShape shape = ShapeOfTerrain(*map);
  for (int c = 0; c < TerrainClassCount; ++c) measures[c] = stats.Counts[c];
  measures[TerrainClassCount] = static_cast<int32_t>(stats.Checksum);
  const int32_t shapes[] = {shape.Islands, shape.LargestLand, shape.Lakes,
                            shape.Coast};
  std::memcpy(measures + TerrainClassCount + 1, shapes, sizeof shapes);
  return measures;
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

// The filter, piece by piece: reset, then bounds, a map to be like and the
// distance allowed, then vl_search_start.
EMSCRIPTEN_KEEPALIVE void vl_filter_reset() { filter = TSearchFilter{}; }

// A bound as `find --min` (side 0) or `--max` (side 1) reads it: 1, or 0
// and what is wrong (vl_error).
EMSCRIPTEN_KEEPALIVE int vl_filter_bound(int side, const char* text) {
  try {
    AddBound(side == 0 ? TBoundSide::Min : TBoundSide::Max, text, filter);
    return 1;
  } catch (const std::exception& e) {
    error = e.what();
    return 0;
  }
}

EMSCRIPTEN_KEEPALIVE void vl_filter_like(int32_t seed) {
  filter.LikeSeed = seed;
}

EMSCRIPTEN_KEEPALIVE void vl_filter_use_sketch() {
  filter.Sketch = std::make_shared<const TSketch>(sketch);
}

// The most cells a match may differ from the sketch in (with a sketch or a
// map to be like).
EMSCRIPTEN_KEEPALIVE void vl_filter_within(int cells) { filter.Within = cells; }

// Starts a search with the filter; with k > 0 it keeps the k nearest maps
// within its distance (ties: the smaller seed first) instead of every
// match.
EMSCRIPTEN_KEEPALIVE void vl_search_start(int k) {
  matcher.emplace(filter);
  nearest.reset();
  if (k > 0) nearest.emplace(static_cast<size_t>(k));
  found.clear();
}

// Searches `count` seeds from `first` (wrapping past the largest seed).
// Without k, returns the matches, (seed, distance) pairs, and their number
// in *count; with k, the k nearest so far.
EMSCRIPTEN_KEEPALIVE const int32_t* vl_search(int32_t first, uint32_t count,
                                              uint32_t* pairs) {
  *pairs = 0;
  if (!matcher) return nullptr;  // no search started
  if (!nearest) found.clear();
  // A few hundred seeds a call to the matcher, which classifies the maps
  // that reach the classification many at once; a search for the nearest
  // narrows its distance between calls.
  constexpr uint64_t kChunk = 256;
  std::vector<int32_t> seeds;
  std::vector<TMapStats> matches;
  for (uint64_t at = 0; at < count; at += kChunk) {
    seeds.clear();
    for (uint64_t i = at; i < std::min<uint64_t>(count, at + kChunk); ++i)
      seeds.push_back(static_cast<int32_t>(static_cast<uint32_t>(first) +
                                           static_cast<uint32_t>(i)));
    matches.clear();
    matcher->MatchMany(seeds, matches);
    for (const TMapStats& match : matches) {
      const int distance = match.Distance.value_or(0);
      if (!nearest) {
        found.push_back(match.Seed);
        found.push_back(distance);
      } else if (nearest->Offer(distance, match.Seed, 0)) {
        matcher->SetWithin(std::min(nearest->Bound(), MapWidth * MapHeight));
      }
    }
  }
  if (nearest) {
    found.clear();
    for (const auto& entry : nearest->Sorted()) {
      found.push_back(entry.Seed);
      found.push_back(entry.Distance);
    }
  }
  *pairs = static_cast<uint32_t>(found.size() / 2);
  return found.data();
}

}  // extern "C"
