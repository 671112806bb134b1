/*
 * Turns each seed's world into a file of the chosen format, together with the files it refers to.
 * The options, the destination and the format are settled first, so that a bad argument is refused
 * before a folder is made or a file written. One seed may then go to standard output; otherwise a
 * loop exports and writes one world after another, holding only the current one. The single writes
 * leave their sync to the end, where one call covers them all.
 */
#include "export/Export.h"

#include <memory>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "cli/Commands.h"
#include "cli/Destination.h"
#include "cli/Errors.h"
#include "cli/Output.h"
#include "cli/Progress.h"
#include "core/SeedText.h"
#include "io/Quoted.h"
#include "io/SaveFile.h"

namespace {

// --format, else the format a file's name ends in (.svg, .glb ...; a .png
// may be either field, so it needs --format).
TExportFormat FormatFor(const std::string& given, const std::string& file) {
  // A --format that is given decides alone: a name that is not known is refused, never passed over
  // in favour of the file's suffix.
  if (!given.empty()) {
    const auto format = ExportFormatNamed(given);
    if (!format)
      throw TCliError(ExitUsage, "unknown --format " + Quoted(given) +
                                     ": use one of " + ExportFormatList());
    return *format;
  }
  // Only suffixes that start with a dot can be told from a name, which leaves out those like
  // "-heights.png". For "12.tmx" the last four characters are compared. A file named just ".tmx"
  // does not match, as something must stand before the suffix, nor does "12.TMX", as case counts.
  for (const TExportFormat f : kExportFormats) {
    const std::string suffix = ExportSuffix(f);
    if (suffix[0] == '.' && file.size() > suffix.size() &&
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
      return f;
  }
  // An empty `file` ends here as well: RunExport passes one for a folder or standard output, which
  // have no suffix to go by.
  throw TCliError(ExitUsage, "give --format (" + ExportFormatList() + ")");
}

// The range is checked before the cast, so a huge number is refused and not cut down to an int
// that would pass. With `most` at 16, "0", "17" and a text that is no number all get the same
// message.
int CountOption(const std::string& text, const char* option, int most) {
  const auto n = ParseCount(text);
  if (!n || *n < 1 || *n > most)
    throw TCliError(ExitUsage,
                    std::string(option) + " takes a whole number from 1 to " +
                        std::to_string(most) + ", not " + Quoted(text));
  return static_cast<int>(*n);
}

// Deferred means that the file is not forced to the disk here. Whoever writes through this must
// call SyncFileSystem afterwards, as RunExport does once for all its files.
void Write(const std::string& file, const std::vector<uint8_t>& bytes) {
  const TWriteResult result =
      WriteFileAtomically(file, bytes, TFileWriter::TSync::Deferred);
  if (!result.ok()) ThrowWriteError(result, file);
}

}  // namespace

int RunExport(const std::vector<std::string>& args) {
  TCommand command(
      "export",
      "Writes each seed's world as a file other programs open: its height "
      "or aridity field as a 16-bit greyscale PNG heightmap, the map as SVG, "
      "the grid and both fields as JSON, CSV or NumPy's .npz, a Tiled map "
      "(.tmx, .tmj, with its tileset picture beside it) or a glTF terrain "
      "(.glb). docs/formats.md describes each.",
      "Where the files go:\n"
      "  no -o              <seed><suffix> in the current folder\n"
      "  -o FOLDER          <seed><suffix> in FOLDER, when FOLDER exists, or\n"
      "                     when several seeds are given (it is made)\n"
      "  -o FILE            one seed: that file\n"
      "  -o -               one seed: standard output (not a terminal)\n"
      "Seed 12's files: 12-heights.png, 12-aridity.png, 12.svg, 12.json,\n"
      "12.csv, 12.npz, 12.tmx, 12.tmj, 12.glb; a Tiled map's tileset\n"
      "(vorlune-tiles*.png) goes beside it. The format is --format, else\n"
      "the file's suffix.\n"
      "\nExamples:\n"
      "  vorlune-cli export 12 --format heights -o 12.png\n"
      "  vorlune-cli export 12 --format heights --stretch --scale 4\n"
      "  vorlune-cli export 0..9 --format svg --legend -o maps\n"
      "  vorlune-cli export 12 -o 12.tmx\n"
      "  vorlune-cli export 12 -o terrain.glb --relief 2\n"
      "  vorlune-cli export 12 --format csv -o - | head\n");
  std::vector<std::string> texts;
  std::string path, formatText, scaleText = "1", reliefText = "1";
  TExportOptions options;
  bool noGrid = false, colourBlind = false;
  AddSeedArguments(command.App, texts);
  command.App
      .add_option("-o,--output", path,
                  "The file or folder to write; see below.")
      ->type_name("PATH");
  command.App
      .add_option("--format", formatText,
                  "heights, aridity (16-bit PNG heightmaps), svg, json, csv, "
                  "npz, tmx, tmj (Tiled) or glb (glTF); default: from the "
                  "file's suffix.")
      ->type_name("FORMAT");
  command.App
      .add_option("--scale", scaleText,
                  "heights, aridity, svg: every pixel N x N (1 to 16).")
      ->type_name("N");
  command.App.add_flag(
      "--stretch", options.Stretch,
      "heights, aridity: the map's own least and greatest values to grey 0 "
      "and 65535, as terrain tools expect (default: grey = value + 32768).");
  command.App.add_flag("--no-grid", noGrid,
                       "svg, tmx, tmj: no black lines between the cells.");
  command.App.add_flag("--legend", options.Legend,
                       "svg: the classes' colours and names below the map.");
  command.App.add_flag("--title", options.Title,
                       "svg: the seed as the picture's title.");
  command.App
      .add_option("--relief", reliefText,
                  "glb: a height step is N/8 of a cell's width (1 to 64; "
                  "default 1).")
      ->type_name("N");
  command.App.add_flag("--colour-blind", colourBlind,
                       "svg, tmx, tmj, glb: the colour-blind-safe palette.");
  if (!command.Parse(args)) return ExitOk;

  // The numbers were taken as text so that CountOption can quote a bad one; an option left out has
  // the text "1" and takes the same way.
  options.Scale = CountOption(scaleText, "--scale", kMaxExportScale);
  options.Relief = CountOption(reliefText, "--relief", kMaxRelief);
  options.Grid = !noGrid;
  options.Palette = colourBlind ? TPalette::ColourBlind : TPalette::Window;
  const TGivenSeeds seeds = RequiredSeeds(texts, "export");
  const bool toStdout = path == "-";
  // Several seeds make PATH a folder whatever it looks like: "0..9 -o maps.svg" means a folder of
  // that name. Its suffix is then not passed to FormatFor, and --format is needed.
  const bool intoFolder =
      !toStdout && (path.empty() || seeds.Total != 1 || IsFolder(path));
  const TExportFormat format =
      FormatFor(formatText, intoFolder || toStdout ? "" : path);
  try {
    CheckExportOptions(format, options);
  } catch (const TExportError& e) {
    throw TCliError(ExitUsage, e.what());
  }
  if (toStdout) {
    if (seeds.Total != 1)
      throw TCliError(ExitUsage,
                      "-o - writes one file to standard output; for several "
                      "seeds name a folder");
    // The export comes before the last two checks because only its result tells whether other
    // files must lie beside it, which standard output cannot take. Nothing has been written when
    // they refuse.
    const TExported file = ExportWorld(
        static_cast<int32_t>(seeds.Ranges.front().First), format, options);
    if (!file.Beside.empty())
      throw TCliError(ExitUsage,
                      "a Tiled map needs its tileset beside it: "
                      "name a file or a folder with -o");
    if (OutIsTerminal())
      throw TCliError(ExitUsage,
                      "will not write a file to a terminal; redirect standard "
                      "output or name a file with -o");
    // The length goes along with the pointer: a binary format has zero bytes, at which a C string
    // would end.
    WriteOut(
        {reinterpret_cast<const char*>(file.Bytes.data()), file.Bytes.size()});
    return ExitOk;
  }
  // Without -o the path is empty and MakeFolder returns at once; FileIn then gives the bare name,
  // in the current folder.
  if (intoFolder) MakeFolder(path);
  TProgress progress("exported", seeds.Total);
  int64_t done = 0;
  for (const TSeedRange& range : seeds.Ranges)
    for (int64_t seed = range.First; seed <= range.Last; ++seed) {
      const std::string file =
          intoFolder ? FileIn(path, std::to_string(seed) + ExportSuffix(format))
                     : path;
      const TExported exported =
          ExportWorld(static_cast<int32_t>(seed), format, options);
      // When a write fails, the progress display is ended before the error goes on to be printed.
      // The files of earlier seeds stay where they are.
      try {
        // What the file refers to first: a map is never without its tiles.
        for (const TExportFile& beside : exported.Beside)
          Write(FileIn(FolderOf(file), beside.Name), beside.Bytes);
        Write(file, exported.Bytes);
      } catch (...) {
        progress.Finish();
        throw;
      }
      progress.Update(++done);
    }
  // The sync needs a path that exists, so the current folder is named "." here. Its failure is an
  // error although every file has been written: they may not have reached the disk.
  const std::string written = intoFolder ? (path.empty() ? "." : path) : path;
  if (const TWriteResult synced = SyncFileSystem(written); !synced.ok())
    ThrowWriteError(synced, written);
  return ExitOk;
}
