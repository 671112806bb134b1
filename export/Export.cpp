/*
 * Turns a world into the bytes of one export format, with any files it needs beside it.
 * ExportWorld checks the options, generates the map and hands it to ExportMap, which picks the
 * writer for the format. Names and suffixes come from one table, which serves the lookups in both
 * directions and the list for messages.
 */
#include "export/Export.h"

#include <memory>

#include "export/Fields.h"
#include "export/Glb.h"
#include "export/GridData.h"
#include "export/Svg.h"
#include "export/Tiled.h"

namespace {

struct TFormatInfo {
  TExportFormat Format;
  const char* Name;
  const char* Suffix;
};
// One row for each format. A new format needs a row here, or its name and suffix come out as those
// of the first row, and a case in ExportMap, or its export is empty.
constexpr TFormatInfo kFormats[] = {
    {TExportFormat::Heights, "heights", "-heights.png"},
    {TExportFormat::Aridity, "aridity", "-aridity.png"},
    {TExportFormat::Svg, "svg", ".svg"},
    {TExportFormat::Json, "json", ".json"},
    {TExportFormat::Csv, "csv", ".csv"},
    {TExportFormat::Npz, "npz", ".npz"},
    {TExportFormat::Tmx, "tmx", ".tmx"},
    {TExportFormat::Tmj, "tmj", ".tmj"},
    {TExportFormat::Glb, "glb", ".glb"},
};

const TFormatInfo& InfoOf(TExportFormat format) {
  for (const TFormatInfo& info : kFormats)
    if (info.Format == format) return info;
  return kFormats[0];
}

bool Is(TExportFormat format, std::initializer_list<TExportFormat> among) {
  for (const TExportFormat f : among)
    if (f == format) return true;
  return false;
}

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

}  // namespace

// The match is exact, case included; an unknown or empty name gives nothing.
std::optional<TExportFormat> ExportFormatNamed(std::string_view name) {
  for (const TFormatInfo& info : kFormats)
    if (name == info.Name) return info.Format;
  return std::nullopt;
}

const char* ExportFormatName(TExportFormat format) {
  return InfoOf(format).Name;
}

const char* ExportSuffix(TExportFormat format) { return InfoOf(format).Suffix; }

std::string ExportFormatList() {
  std::string names;
  for (const TFormatInfo& info : kFormats) {
    if (!names.empty()) names += ", ";
    names += info.Name;
  }
  return names;
}

// An option counts as given when it differs from its default, so a scale of 1 passes for every
// format. Whether an option applies is tested before its range: a scale of 0 "does not apply" to
// json, but is out of range for svg. The first failure is thrown and the later ones go unreported.
void CheckExportOptions(TExportFormat format, const TExportOptions& o) {
  using F = TExportFormat;
  const std::string name = ExportFormatName(format);
  const auto refuse = [&](const char* option) {
    throw TExportError(std::string(option) + " does not apply to --format " +
                       name);
  };
  const bool field = Is(format, {F::Heights, F::Aridity});
  if (o.Scale != 1 && !field && format != F::Svg) refuse("--scale");
  if (o.Scale < 1 || o.Scale > kMaxExportScale)
    throw TExportError("--scale takes a whole number from 1 to " +
                       std::to_string(kMaxExportScale));
  if (o.Stretch && !field) refuse("--stretch");
  // The grid is on by default, so here it is turning it off that needs a format which draws one.
  if (!o.Grid && !Is(format, {F::Svg, F::Tmx, F::Tmj})) refuse("--no-grid");
  if (o.Legend && format != F::Svg) refuse("--legend");
  if (o.Title && format != F::Svg) refuse("--title");
  if (o.Relief != 1 && format != F::Glb) refuse("--relief");
  if (o.Relief < 1 || o.Relief > kMaxRelief)
    throw TExportError("--relief takes a whole number from 1 to " +
                       std::to_string(kMaxRelief));
  if (o.Palette != TPalette::Window &&
      !Is(format, {F::Svg, F::Tmx, F::Tmj, F::Glb}))
    refuse("--colour-blind");
}

TExported ExportMap(const TGenMap& map, int32_t seed, TExportFormat format,
                    const TExportOptions& o) {
  // Repeated for callers that bring their own map and do not come through ExportWorld.
  CheckExportOptions(format, o);
  // The map's text, the tileset's name and its picture are all made from these same options, so
  // that they agree with each other.
  const TTiledOptions tiled{o.Grid, o.Palette};
  switch (format) {
    case TExportFormat::Heights:
    case TExportFormat::Aridity:
      return {FieldPng(map, seed,
                       format == TExportFormat::Heights ? TField::Height
                                                        : TField::Aridity,
                       o.Scale, o.Stretch),
              {}};
    case TExportFormat::Svg:
      return {Bytes(MapSvg(map, seed,
                           {o.Scale, o.Grid, o.Legend, o.Title, o.Palette})),
              {}};
    case TExportFormat::Json:
      return {Bytes(GridJson(map, seed)), {}};
    case TExportFormat::Csv:
      return {Bytes(GridCsv(map)), {}};
    case TExportFormat::Npz:
      return {GridNpz(map), {}};
    case TExportFormat::Tmx:
    case TExportFormat::Tmj:
      return {Bytes(format == TExportFormat::Tmx ? TiledXml(map, seed, tiled)
                                                 : TiledJson(map, seed, tiled)),
              {{TilesetName(tiled), TilesetPng(tiled)}}};
    case TExportFormat::Glb:
      return {TerrainGlb(map, seed, o.Relief, o.Palette), {}};
  }
  // Reached only by a value outside the enum's named ones; the result then holds no bytes.
  return {};
}

TExported ExportWorld(int32_t seed, TExportFormat format,
                      const TExportOptions& options) {
  // Checked before the generation, so a refused option costs no work.
  CheckExportOptions(format, options);
  // On the heap, to keep the map's grids off the caller's stack.
  auto map = std::make_unique<TGenMap>();
  map->GenerateAnew(seed);
  return ExportMap(*map, seed, format, options);
}
