#pragma once

// What the engine's exports share (Engine.cpp defines it): the last error,
// the map and the bytes last made, the sketch and the search being put
// together, the census, and the views' palette. One instance per page and
// per worker; nothing here is shared between threads.
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GenMap.h"
#include "core/Sketch.h"
#include "picture/MapPicture.h"
#include "picture/RgbRaster.h"
#include "search/Census.h"
#include "search/ChunkedAnswer.h"
#include "search/SearchDriver.h"
#include "search/SearchRequest.h"

namespace web {

// The last call that failed: its message in English, and for a search
// request what was wrong (TSearchError's fault, field and text), which the
// page says in its own language.
extern std::string error;
extern int errorFault;
extern std::string errorField, errorText, errorOther;
extern int64_t errorLow, errorHigh;
extern int errorListKind;      // TSeedListError's kind, or -1
extern int64_t errorListLine;  // and its line

extern std::unique_ptr<TGenMap> map;
extern std::vector<uint8_t> bytes;  // the last picture or file made

// The sketch being drawn, the request being put together, and the search.
extern TSketch sketch;
extern TSearchTexts texts;
extern bool useSketch;
extern std::optional<TSearchRequest> request;
extern std::optional<TSpanMatcher> matcher;
extern std::optional<TRankedMaps> kept;       // nearest or top
extern std::optional<TChunkedAnswer> answer;  // of the page's workers' chunks
extern std::vector<int32_t> found;            // (seed, distance or value) pairs
extern std::optional<TCensus> census;  // for rarity, once the page gave it
extern TPalette palette;               // of the views (vl_set_palette)

void Generate(int32_t seed);
const uint8_t* Rgba(const TRgbRaster& picture);
// Keeps what `e` says for vl_error and friends.
void Failed(const std::exception& e);

}  // namespace web
