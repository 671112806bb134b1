/*
 * Turns seeds into pictures, either as files or as a single picture on standard output. RunRender
 * checks the options and then hands over to RenderToStdout or RenderFiles, which both generate a
 * map and encode it through the same TPicturing. The format is settled once by FormatFor and holds
 * for the whole run. Files are written one by one with their sync deferred, so RenderFiles has to
 * end with one sync that covers them.
 */
#include <memory>

#include "cli/Command.h"
#include "cli/Commands.h"
#include "cli/Destination.h"
#include "cli/Errors.h"
#include "cli/Output.h"
#include "cli/Progress.h"
#include "core/SeedText.h"
#include "io/SaveFile.h"
#include "picture/Formats.h"

namespace {

// The suffix of a file name ("png" of "a/b.PNG"), lower case; empty when
// it has none.
std::string SuffixOf(const std::string& path) {
  // The dot counts only inside the last part of the path, with text on both sides of it: "a.b/c",
  // "map." and "maps/.png" all have no suffix.
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
      dot == path.size() - 1 ||
      dot == (slash == std::string::npos ? 0 : slash + 1))
    return "";
  // Only A to Z are folded, so the result does not depend on the locale.
  std::string suffix = path.substr(dot + 1);
  for (char& c : suffix)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return suffix;
}

// --format when given (and not contradicted by the file's suffix), else
// the format the file's suffix names; BMP for a folder, standard output or
// a name without a suffix.
TPictureFormat FormatFor(const std::string& given, const std::string& file) {
  const std::string suffix = file.empty() ? "" : SuffixOf(file);
  const auto bySuffix = PictureFormatNamed(suffix);
  if (!given.empty()) {
    const auto format = PictureFormatNamed(given);
    if (!format)
      throw TCliError(ExitUsage, "unknown --format " + Quoted(given) +
                                     ": use bmp, png or ppm");
    // Formats are compared, not texts. A suffix that names no format contradicts nothing, so
    // --format can be used with such a name.
    if (bySuffix && *bySuffix != *format)
      throw TCliError(ExitUsage, "--format " + given + " does not match " +
                                     Quoted(file) + "; name the file ." +
                                     given);
    return *format;
  }
  // Reached only without --format; an unknown suffix is then an error and not a silent BMP, since
  // the name shows that something else was wanted.
  if (suffix.empty()) return TPictureFormat::Bmp;
  if (!bySuffix)
    throw TCliError(ExitUsage,
                    Quoted(file) + " ends in " + Quoted("." + suffix) +
                        ", which is no picture format this tool writes: "
                        "name it .bmp, .png or .ppm, or give --format");
  return *bySuffix;
}

// How a map becomes a picture: its scale and whether it has the grid.
struct TPicturing {
  // From 1 to kMaxPictureScale, checked by RunRender before this is built.
  int Scale;
  bool Grid;
  // Keeps nothing of the map, so one TPicturing serves every seed while the map is generated anew.
  std::vector<uint8_t> Of(const TGenMap& map, TPictureFormat format) const {
    return EncodePicture(MapPicture(map, Scale, Grid), format);
  }
};

void RenderToStdout(int32_t seed, TPictureFormat format,
                    const TPicturing& picturing) {
  // Checked before the map is generated, so a refusal costs no work and puts no bytes on the
  // terminal.
  if (OutIsTerminal())
    throw TCliError(ExitUsage,
                    "will not write a picture to a terminal; "
                    "redirect standard output (> map.bmp) or "
                    "name a file with -o");
  auto map = std::make_unique<TGenMap>();
  map->GenerateAnew(seed);
  const auto bytes = picturing.Of(*map, format);
  // The view borrows from `bytes`, which must live until WriteOut returns.
  WriteOut({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// Each seed's picture into a file: `path` itself for one seed, else (or
// when `path` is a folder) <seed>.<format> in the folder, which is made
// when it is not there.
void RenderFiles(const TGivenSeeds& seeds, const std::string& path,
                 const std::string& formatText, const TPicturing& picturing) {
  // A folder that exists always takes the files; a new one is made for
  // several seeds, while one seed names the file itself.
  const bool intoFolder = path.empty() || seeds.Total != 1 || IsFolder(path);
  // A folder's own name is not searched for a suffix: an existing folder "maps.png" still gets BMP
  // files unless --format says otherwise. This also comes before MakeFolder, so a wrong format
  // leaves no new folder behind.
  const TPictureFormat format = FormatFor(formatText, intoFolder ? "" : path);
  if (intoFolder) MakeFolder(path);
  // One map is used again for all seeds, so each must pass through GenerateAnew before it is
  // drawn.
  auto map = std::make_unique<TGenMap>();
  TProgress progress("rendered", seeds.Total);
  int64_t done = 0;
  for (const TSeedRange& range : seeds.Ranges) {
    // The counter is 64-bit: after 2147483647 it can step to 2147483648 and end the loop, where an
    // int32_t would overflow.
    for (int64_t seed = range.First; seed <= range.Last; ++seed) {
      const std::string file = intoFolder
                                   ? FileIn(path, std::to_string(seed) + "." +
                                                      PictureFormatName(format))
                                   : path;
      map->GenerateAnew(static_cast<int32_t>(seed));
      // Each new file is synced with all the others at the end.
      const TWriteResult result = WriteFileAtomically(
          file, picturing.Of(*map, format), TFileWriter::TSync::Deferred);
      if (!result.ok()) {
        // Ends the progress line before the error goes up; the destructor then finds nothing left
        // to end. Pictures already written stay.
        progress.Finish();
        ThrowWriteError(result, file);
      }
      // Counted only once the file is written, so the line does not run ahead of the files.
      progress.Update(++done);
    }
  }
  // The sync needs a path that exists: the current folder when no path was given, else the folder
  // or the single file.
  const std::string written = intoFolder ? (path.empty() ? "." : path) : path;
  // The deferred writes are complete only with this step, so its failure fails the whole command
  // even though each write succeeded.
  if (const TWriteResult synced = SyncFileSystem(written); !synced.ok())
    ThrowWriteError(synced, written);
}

}  // namespace

int RunRender(const std::vector<std::string>& args) {
  TCommand command(
      "render",
      "Writes the map of each seed as a picture: BMP (byte for byte the file "
      "that the window saves for that seed), PNG or PPM.",
      "Where the files go:\n"
      "  no -o              <seed>.bmp in the current folder\n"
      "  -o FOLDER          <seed>.bmp in FOLDER, when FOLDER exists, or\n"
      "                     when several seeds are given (it is made)\n"
      "  -o FILE            one seed: that file\n"
      "  -o -               one seed: standard output (not a terminal)\n"
      "The format is --format, else the file's suffix (.bmp, .png, .ppm),\n"
      "else BMP; in a folder the files are named <seed>.<format>.\n"
      "\nExamples:\n"
      "  vorlune-cli render 12 -o map.png\n"
      "  vorlune-cli render 0..99 --format png -o maps\n"
      "  vorlune-cli render 12 --scale 4 --no-grid -o poster.png\n"
      "  vorlune-cli render -12 -o minus-twelve.bmp\n"
      "  vorlune-cli render 7 -o - | display\n");
  std::vector<std::string> texts;
  // An empty path means the current folder. The scale is read as text so that the error can quote
  // just what was typed.
  std::string path, formatText, scaleText = "1";
  bool noGrid = false;
  AddSeedArguments(command.App, texts);
  command.App
      .add_option("-o,--output", path,
                  "The file or folder to write; see below.")
      ->type_name("PATH");
  command.App
      .add_option("--format", formatText,
                  "bmp, png (small: a map is a few KB) or ppm; default: from "
                  "the file's suffix, else bmp.")
      ->type_name("FORMAT");
  command.App
      .add_option("--scale", scaleText,
                  "Every pixel N x N (1 to 16; cells stay crisp). Default 1.")
      ->type_name("N");
  command.App.add_flag("--no-grid", noGrid,
                       "No black lines: each cell a solid square.");
  if (!command.Parse(args)) return ExitOk;

  const auto scale = ParseCount(scaleText);
  // The error and the help text spell the upper limit out as 16, so they must change together with
  // kMaxPictureScale.
  if (!scale || *scale < 1 || *scale > kMaxPictureScale)
    throw TCliError(
        ExitUsage,
        "--scale takes a whole number from 1 to 16, not " + Quoted(scaleText));
  const TPicturing picturing{static_cast<int>(*scale), !noGrid};
  const TGivenSeeds seeds = RequiredSeeds(texts, "render");
  // Only the exact text "-" means standard output; "./-" names a file.
  if (path == "-") {
    // A total of one also ensures that there is a first range to take the seed from below.
    if (seeds.Total != 1)
      throw TCliError(ExitUsage,
                      "-o - writes one picture to standard output; "
                      "for several seeds name a folder");
    // The empty name leaves the choice to --format, else BMP.
    RenderToStdout(static_cast<int32_t>(seeds.Ranges.front().First),
                   FormatFor(formatText, ""), picturing);
  } else {
    RenderFiles(seeds, path, formatText, picturing);
  }
  return ExitOk;
}
