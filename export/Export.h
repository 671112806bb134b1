#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/GenMap.h"
#include "picture/MapPicture.h"

// A world as the files other programs open: its fields as heightmaps, the
// map as a vector picture, the grid and fields as data, a Tiled map and a
// 3D terrain. Every file follows from the seed and the options alone, the
// same bytes on every surface and machine (docs/formats.md describes each).
enum class TExportFormat {
  Heights,
  Aridity,
  Svg,
  Json,
  Csv,
  Npz,
  Tmx,
  Tmj,
  Glb
};
constexpr TExportFormat kExportFormats[] = {
    TExportFormat::Heights, TExportFormat::Aridity, TExportFormat::Svg,
    TExportFormat::Json,    TExportFormat::Csv,     TExportFormat::Npz,
    TExportFormat::Tmx,     TExportFormat::Tmj,     TExportFormat::Glb};

// "heights", "aridity", "svg", "json", "csv", "npz", "tmx", "tmj", "glb".
std::optional<TExportFormat> ExportFormatNamed(std::string_view name);
const char* ExportFormatName(TExportFormat format);
// Every format's name, for messages: "heights, aridity, ... glb".
std::string ExportFormatList();
// The end of a file's name after the seed: "-heights.png", ".svg" ...
const char* ExportSuffix(TExportFormat format);

struct TExportOptions {
  int Scale = 1;         // heights, aridity, svg: every pixel N x N (1 ... 16)
  bool Stretch = false;  // heights, aridity: the map's own range to 0 ... 65535
  bool Grid = true;      // svg, tmx, tmj: the black lines between cells
  bool Legend = false;   // svg: the classes' colours and names below the map
  bool Title = false;    // svg: the seed as the picture's title
  int Relief = 1;  // glb: a height step is Relief / 8 of a cell (1 ... 64)
  TPalette Palette = TPalette::Window;  // svg, tmx, tmj, glb
};
constexpr int kMaxExportScale = 16;
constexpr int kMaxRelief = 64;

// An option the format has no use for, or one out of its range; what() says
// which, naming the options as the tool does (--scale).
class TExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
void CheckExportOptions(TExportFormat format, const TExportOptions& options);

// The file, and the files it refers to by name, to be written beside it
// (a Tiled map's tileset picture).
struct TExportFile {
  std::string Name;
  std::vector<uint8_t> Bytes;
};
struct TExported {
  std::vector<uint8_t> Bytes;
  std::vector<TExportFile> Beside;
};
// Checks the options, generates the world and writes it.
TExported ExportWorld(int32_t seed, TExportFormat format,
                      const TExportOptions& options = {});
// The same for a world generated anew (GenerateAnew: fields of one
// generation).
TExported ExportMap(const TGenMap& map, int32_t seed, TExportFormat format,
                    const TExportOptions& options = {});
