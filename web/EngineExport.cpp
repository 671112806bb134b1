// The engine's exports of a world's fields, its relief and its files for
// other programs: the bytes of `vorlune-cli export`.
#include <emscripten/emscripten.h>

#include "export/Export.h"
#include "picture/Relief.h"
#include "web/EngineState.h"

using namespace web;

namespace {
TExported exported;  // the last file made, and those beside it
}  // namespace

extern "C" {

// The seed's fields, 6144 signed 32-bit values column by column (x * 64 +
// y), valid until the next map is made.
EMSCRIPTEN_KEEPALIVE const int32_t* vl_heights(int32_t seed) {
  Generate(seed);
  return &map->Height[0][0];
}
EMSCRIPTEN_KEEPALIVE const int32_t* vl_aridity(int32_t seed) {
  Generate(seed);
  return &map->Aridity[0][0];
}

// The heights as a shaded relief (ReliefPicture): 576 x 384 RGBA.
EMSCRIPTEN_KEEPALIVE const uint8_t* vl_relief_picture(int32_t seed) {
  Generate(seed);
  return Rgba(ReliefPicture(*map));
}

// The export formats, by their names (ExportFormatName) and file suffixes.
EMSCRIPTEN_KEEPALIVE int vl_export_format_count() {
  return static_cast<int>(std::size(kExportFormats));
}
EMSCRIPTEN_KEEPALIVE const char* vl_export_format_name(int format) {
  return ExportFormatName(kExportFormats[format]);
}
EMSCRIPTEN_KEEPALIVE const char* vl_export_suffix(int format) {
  return ExportSuffix(kExportFormats[format]);
}

// The world as `export --format F` writes it with these options: the
// file's bytes (their count in *size), and the files it refers to through
// vl_export_beside*; null with vl_error's message for options the format
// has no use for.
EMSCRIPTEN_KEEPALIVE const uint8_t* vl_export(int32_t seed, int format,
                                              int scale, int stretch, int grid,
                                              int legend, int title, int relief,
                                              int colourBlind, uint32_t* size) {
  try {
    const TExportOptions options{
        scale,
        stretch != 0,
        grid != 0,
        legend != 0,
        title != 0,
        relief,
        colourBlind ? TPalette::ColourBlind : TPalette::Window};
    exported = ExportWorld(seed, kExportFormats[format], options);
    *size = static_cast<uint32_t>(exported.Bytes.size());
    return exported.Bytes.data();
  } catch (const std::exception& e) {
    Failed(e);
    return nullptr;
  }
}
EMSCRIPTEN_KEEPALIVE int vl_export_beside_count() {
  return static_cast<int>(exported.Beside.size());
}
EMSCRIPTEN_KEEPALIVE const char* vl_export_beside_name(int i) {
  return exported.Beside[static_cast<size_t>(i)].Name.c_str();
}
EMSCRIPTEN_KEEPALIVE const uint8_t* vl_export_beside(int i, uint32_t* size) {
  const std::vector<uint8_t>& b = exported.Beside[static_cast<size_t>(i)].Bytes;
  *size = static_cast<uint32_t>(b.size());
  return b.data();
}

}  // extern "C"
