// The C API over the libraries: each function checks its arguments, runs
// the libraries' code and turns whatever they throw into a status and this
// thread's message. Nothing here keeps state but that message.
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/GenMap.h"
#include "core/MapStats.h"
#include "core/SeedText.h"
#include "core/Shape.h"
#include "export/Export.h"
#include "io/SaveFile.h"
#include "picture/RgbRaster.h"
#include "search/Census.h"
#include "search/SearchError.h"
#include "vorlune/ApiCall.h"
#include "vorlune/Version.h"
#include "vorlune/vorlune.h"

namespace vorlune_api {

// One string per thread, so a failure in one thread does not replace the message another is about
// to read. A call that succeeds leaves it alone, so it means something only after a status other
// than VORLUNE_OK.
thread_local std::string lastError;

vorlune_status Fail(vorlune_status status, const std::string& message) {
  lastError = message;
  return status;
}

// Every call makes a map of its own, so no two API calls work on the same object. It is freed with
// the caller's pointer, also when an exception leaves the body.
std::unique_ptr<TGenMap> MapOf(int32_t seed) {
  auto map = std::make_unique<TGenMap>();
  map->GenerateAnew(seed);
  return map;
}

// Without a shape the four shape figures stay 0, which reads the same as a measured 0; callers
// that want them must fill s.Shape first. A missing distance is -1, so it differs from a distance
// of 0.
vorlune_stats StatsOf(const TMapStats& s) {
  vorlune_stats out{};
  out.seed = s.Seed;
  std::copy(s.Counts.begin(), s.Counts.end(), out.counts);
  out.checksum = s.Checksum;
  if (s.Shape) {
    out.islands = s.Shape->Islands;
    out.largest_land = s.Shape->LargestLand;
    out.lakes = s.Shape->Lakes;
    out.coast = s.Shape->Coast;
  }
  out.distance = s.Distance.value_or(-1);
  return out;
}

}  // namespace vorlune_api

using namespace vorlune_api;

// Gives C callers one pointer to hold for the C++ census: made by vorlune_census_open, freed by
// vorlune_census_close.
struct vorlune_census {
  TCensus Census;
};

extern "C" {

const char* vorlune_version(void) {
  // Built once, at the first call, and kept, so the pointer returned stays good after the call.
  static const std::string version =
      std::to_string(VORLUNE_VERSION_MAJOR) + "." +
      std::to_string(VORLUNE_VERSION_MINOR) + ".0";
  return version.c_str();
}
int vorlune_version_major(void) { return VORLUNE_VERSION_MAJOR; }
int vorlune_version_minor(void) { return VORLUNE_VERSION_MINOR; }

// The pointer leads into this thread's own string: the thread's next failure changes the text, so
// a caller who wants to keep it must copy it.
const char* vorlune_last_error(void) { return lastError.c_str(); }

// *seed is written only when the whole text converts; on a failure it keeps its old value.
vorlune_status vorlune_parse_seed(const char* text, int32_t* seed) {
  return Call([&] {
    if (!text || !seed) return Fail(VORLUNE_BAD_ARGUMENT, "a null pointer");
    // Blanks and tabs around the seed are no part of it, as the Atlas and
    // the page read their boxes.
    std::string_view seedText = text;
    // The test for empty comes first because front() and back() need a character; a text of blanks
    // alone ends up empty and goes to StrToSeed like that.
    while (!seedText.empty() &&
           (seedText.front() == ' ' || seedText.front() == '\t'))
      seedText.remove_prefix(1);
    while (!seedText.empty() &&
           (seedText.back() == ' ' || seedText.back() == '\t'))
      seedText.remove_suffix(1);
    // Caught here to give a bad seed its own status; left to Call it would come back as
    // VORLUNE_FAILED.
    try {
      *seed = StrToSeed(seedText);
    } catch (const EConvertError& e) {
      return Fail(VORLUNE_BAD_SEED, e.what());
    }
    return VORLUNE_OK;
  });
}

vorlune_status vorlune_world(int32_t seed, vorlune_order order,
                             uint8_t* classes) {
  return Call([&] {
    // No size is passed, so the caller must provide MapWidth * MapHeight bytes.
    if (!classes) return Fail(VORLUNE_BAD_ARGUMENT, "a null pointer");
    const auto map = MapOf(seed);
    // By rows, the cells of one row lie together; any other order value gives columns. On a map of
    // 96 by 64, the cell x = 2, y = 1 is at 1 * 96 + 2 = 98 by rows and at 2 * 64 + 1 = 129 by
    // columns.
    for (int x = 0; x < MapWidth; ++x)
      for (int y = 0; y < MapHeight; ++y)
        classes[order == VORLUNE_BY_ROWS ? y * MapWidth + x
                                         : x * MapHeight + y] =
            map->Terrain[x][y];
    return VORLUNE_OK;
  });
}

vorlune_status vorlune_fields(int32_t seed, vorlune_order order,
                              int32_t* height, int32_t* aridity) {
  return Call([&] {
    const auto map = MapOf(seed);
    for (int x = 0; x < MapWidth; ++x)
      for (int y = 0; y < MapHeight; ++y) {
        // The same index as in vorlune_world, so one index means one cell in all three arrays.
        // Either array may be null when the caller does not want it.
        const int at =
            order == VORLUNE_BY_ROWS ? y * MapWidth + x : x * MapHeight + y;
        if (height) height[at] = map->Height[x][y];
        if (aridity) aridity[at] = map->Aridity[x][y];
      }
    return VORLUNE_OK;
  });
}

vorlune_status vorlune_stats_of(int32_t seed, vorlune_stats* stats) {
  return Call([&] {
    if (!stats) return Fail(VORLUNE_BAD_ARGUMENT, "a null pointer");
    const auto map = MapOf(seed);
    TMapStats s = MapStatsOf(*map, seed);
    // The shape is measured separately from the finished terrain; without this step StatsOf would
    // report its figures as 0.
    s.Shape = ShapeOfTerrain(*map);
    *stats = StatsOf(s);
    return VORLUNE_OK;
  });
}

vorlune_status vorlune_picture(int32_t seed, int scale, int grid, uint8_t* rgb,
                               size_t size) {
  return Call([&] {
    // Must come before the size is worked out: it keeps scale * scale small and positive.
    if (scale < 1 || scale > kMaxPictureScale)
      return Fail(VORLUNE_BAD_ARGUMENT,
                  "the scale is 1 to 16, not " + std::to_string(scale));
    // Three bytes a pixel, and the scale counts in both directions: scale 2 takes four times the
    // bytes of scale 1.
    const size_t needed = size_t{PictureWidth} * PictureHeight * 3 *
                          static_cast<size_t>(scale * scale);
    // Checked before the map is generated, so a refused call costs little. A null buffer gets the
    // same message, which tells the caller the size to provide.
    if (!rgb || size < needed)
      return Fail(VORLUNE_BAD_ARGUMENT,
                  "the picture takes " + std::to_string(needed) + " bytes");
    const std::vector<uint8_t> pixels =
        PixelsOf(MapPicture(*MapOf(seed), scale, grid != 0), TPixelLayout::Rgb);
    // Copies as many bytes as PixelsOf returned, so that number must stay equal to the one checked
    // above if the layout ever changes.
    std::memcpy(rgb, pixels.data(), pixels.size());
    return VORLUNE_OK;
  });
}

vorlune_status vorlune_census_open(const char* path, vorlune_census** census) {
  return Call([&] {
    // The handle is set to null before anything else can fail, so after a failure the caller holds
    // null and not a stray pointer.
    if (!census) return Fail(VORLUNE_BAD_ARGUMENT, "a null pointer");
    *census = nullptr;
    // Without a path: the census installed with Vorlune, beside the
    // library's share folder (lib/ or lib/<multiarch>/).
    std::vector<std::string> folders;
    // Looking up this function's own address names the file of the library that holds it, wherever
    // that was loaded from.
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&vorlune_census_open), &self) &&
        self.dli_fname) {
      const std::string file = self.dli_fname;
      // "/usr/lib/x.so" gives "/usr/lib/". Without a slash, rfind's npos + 1 wraps to 0, and the
      // folder is empty.
      const std::string folder = file.substr(0, file.rfind('/') + 1);
      folders = {folder + "../share/vorlune", folder + "../../share/vorlune"};
    }
    const auto found = CensusFile(path ? path : "", folders);
    if (!found)
      return Fail(VORLUNE_CANNOT_READ, "no census is installed: give its path");
    try {
      *census = new vorlune_census{ReadCensus(*found)};
    } catch (const TSearchError& e) {
      return Fail(VORLUNE_CANNOT_READ, e.what());
    }
    return VORLUNE_OK;
  });
}

// Null is allowed, as delete ignores it. A census must be closed once only, and after the last
// vorlune_rarity_of that uses it.
void vorlune_census_close(vorlune_census* census) { delete census; }

vorlune_status vorlune_rarity_of(const vorlune_census* census, int32_t seed,
                                 vorlune_rarity rarity[VORLUNE_MEASURES]) {
  return Call([&] {
    if (!census || !rarity) return Fail(VORLUNE_BAD_ARGUMENT, "a null pointer");
    const auto map = MapOf(seed);
    TMapStats s = MapStatsOf(*map, seed);
    s.Shape = ShapeOfTerrain(*map);
    const std::vector<TRarity> shares = RarityOf(census->Census, s);
    // Stops at the shorter of the two, so the caller's array is never overrun; entries beyond the
    // shares found are left unwritten.
    for (size_t m = 0; m < shares.size() && m < VORLUNE_MEASURES; ++m)
      rarity[m] = {shares[m].AtLeast, shares[m].AtMost};
    return VORLUNE_OK;
  });
}

vorlune_export_options vorlune_export_defaults(void) {
  // The values go by position, so this list has to change along with the fields of
  // vorlune_export_options.
  return {1, 0, 1, 0, 0, 1, 0};
}

}  // extern "C"

namespace {

// The library's export of the C call's arguments, or a status.
vorlune_status Exported(int32_t seed, const char* format,
                        const vorlune_export_options* given, TExported& out) {
  if (!format) return Fail(VORLUNE_BAD_ARGUMENT, "a null format");
  const auto named = ExportFormatNamed(format);
  if (!named)
    return Fail(VORLUNE_BAD_REQUEST,
                "unknown format '" + std::string(format) + "'");
  // Null options mean the defaults. In the switches passed on below, any value but 0 counts as on.
  const vorlune_export_options o = given ? *given : vorlune_export_defaults();
  try {
    out = ExportWorld(
        seed, *named,
        {o.scale, o.stretch != 0, o.grid != 0, o.legend != 0, o.title != 0,
         o.relief, o.colour_blind ? TPalette::ColourBlind : TPalette::Window});
  } catch (const TExportError& e) {
    return Fail(VORLUNE_BAD_REQUEST, e.what());
  }
  return VORLUNE_OK;
}

}  // namespace

extern "C" {

vorlune_status vorlune_export(int32_t seed, const char* format,
                              const vorlune_export_options* options,
                              uint8_t* buffer, size_t size, size_t* written) {
  return Call([&] {
    // Meant to be called twice if the size is unknown: with a null buffer it stores the size in
    // *written and returns VORLUNE_BAD_ARGUMENT, and a second call with enough room gets the
    // bytes. Each call makes the export anew.
    if (!written) return Fail(VORLUNE_BAD_ARGUMENT, "a null pointer");
    TExported exported;
    if (const vorlune_status s = Exported(seed, format, options, exported))
      return s;
    *written = exported.Bytes.size();
    if (!buffer || size < exported.Bytes.size())
      return Fail(VORLUNE_BAD_ARGUMENT,
                  "the file takes " + std::to_string(*written) + " bytes");
    std::memcpy(buffer, exported.Bytes.data(), exported.Bytes.size());
    return VORLUNE_OK;
  });
}

vorlune_status vorlune_export_file(int32_t seed, const char* format,
                                   const vorlune_export_options* options,
                                   const char* path) {
  return Call([&] {
    if (!path) return Fail(VORLUNE_BAD_ARGUMENT, "a null path");
    TExported exported;
    if (const vorlune_status s = Exported(seed, format, options, exported))
      return s;
    const std::string file = path;
    // The files that go with the export land in the same folder as it: "out/a.b" gives "out/", a
    // bare name gives an empty folder, that is the current one.
    const std::string folder = file.substr(0, file.rfind('/') + 1);
    for (const TExportFile& beside : exported.Beside)
      if (const TWriteResult r =
              WriteFileAtomically(folder + beside.Name, beside.Bytes);
          !r.ok())
        return Fail(VORLUNE_CANNOT_WRITE, Describe(r, folder + beside.Name));
    // The main file is written last, so it appears only once the files beside it are in place. If
    // it fails, those already written stay.
    if (const TWriteResult r = WriteFileAtomically(file, exported.Bytes);
        !r.ok())
      return Fail(VORLUNE_CANNOT_WRITE, Describe(r, file));
    return VORLUNE_OK;
  });
}

}  // extern "C"
