/*
 * Turns one world into NumPy arrays or into the bytes of an export format. Both entry points read
 * the seed from its Python handle first: Fields then copies two fields of the generated map, while
 * Export passes the seed and its options to ExportWorld and returns the bytes or writes them to
 * disk. An export error reaches Python as a ValueError, its option names reworded as arguments.
 */
#include "python/Export.h"

#include <pybind11/stl.h>

#include <memory>

#include "export/Export.h"
#include "io/Quoted.h"
#include "io/SaveFile.h"
#include "python/Seeds.h"

namespace {

// The field is indexed column first, [x][y], and the array row first, so this transposes: cell x =
// 5, y = 2 lands at 2 * 96 + 5 = 197.
py::array_t<int32_t> Rows(const int32_t (&field)[MapWidth][MapHeight]) {
  py::array_t<int32_t> out({MapHeight, MapWidth});
  int32_t* rows = out.mutable_data();
  for (int y = 0; y < MapHeight; ++y)
    for (int x = 0; x < MapWidth; ++x) rows[y * MapWidth + x] = field[x][y];
  return out;
}

// The file through the one safe writer: whole or not at all.
void Write(const std::string& file, const std::vector<uint8_t>& bytes) {
  const TWriteResult result = WriteFileAtomically(file, bytes);
  if (!result.ok()) throw py::value_error(Describe(result, file));
}

}  // namespace

py::dict Fields(const py::handle& seed) {
  const auto map = MapOf(SeedOf(seed));
  py::dict fields;
  fields["height"] = Rows(map->Height);
  fields["aridity"] = Rows(map->Aridity);
  return fields;
}

py::object Export(const py::handle& seed, const std::string& format,
                  const std::optional<py::object>& path, int scale,
                  bool stretch, bool grid, bool legend, bool title, int relief,
                  bool colourBlind) {
  const auto named = ExportFormatNamed(format);
  if (!named)
    throw py::value_error("unknown format " + Quoted(format) + ": use one of " +
                          ExportFormatList());
  // Filled by position: two neighbouring bools swapped here would still compile.
  const TExportOptions options{
      scale,
      stretch,
      grid,
      legend,
      title,
      relief,
      colourBlind ? TPalette::ColourBlind : TPalette::Window};
  const int32_t world = SeedOf(seed);
  TExported exported;
  try {
    CheckExportOptions(*named, options);
    // Other Python threads run during the export. The lock is back when the try block ends, by
    // return or by throw, before any Python object is made below.
    py::gil_scoped_release unlocked;
    exported = ExportWorld(world, *named, options);
  } catch (const TExportError& e) {
    // The tool's words name its options; here they are arguments.
    std::string message = e.what();
    // The bare "--" must come last: it strips what is left, and run first it would leave
    // "no-grid", which no longer matches. No replacement contains its own option, so each inner
    // loop ends.
    for (const auto& [option, argument] :
         {std::pair{"--format ", "format "},
          std::pair{"--no-grid", "grid=False"},
          std::pair{"--colour-blind", "colour_blind"}, std::pair{"--", ""}})
      for (size_t at; (at = message.find(option)) != std::string::npos;)
        message.replace(at, std::string_view(option).size(), argument);
    throw py::value_error(message);
  }
  if (!path) {
    if (!exported.Beside.empty())
      throw py::value_error(
          "a Tiled map needs its tileset beside it: give a "
          "path to write both");
    return py::bytes(reinterpret_cast<const char*>(exported.Bytes.data()),
                     exported.Bytes.size());
  }
  const std::string file = py::str(*path).cast<std::string>();
  const size_t slash = file.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "" : file.substr(0, slash + 1);
  // The files beside go first, so a failure among them throws before the main file is written. For
  // "out/a.tmx" the folder is "out/", for "a.tmx" it is empty.
  for (const TExportFile& beside : exported.Beside)
    Write(folder + beside.Name, beside.Bytes);
  Write(file, exported.Bytes);
  return py::none();
}
