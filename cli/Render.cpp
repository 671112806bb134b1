#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "cli/Command.h"
#include "cli/Commands.h"
#include "cli/Errors.h"
#include "cli/Output.h"
#include "cli/Progress.h"
#include "io/SaveFile.h"
#include "picture/Bmp.h"

namespace {

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FileIn(const std::string& folder, int64_t seed) {
  return (folder.empty() ? "" : folder + (folder.back() == '/' ? "" : "/")) +
         std::to_string(seed) + ".bmp";
}

}  // namespace

int RunRender(const std::vector<std::string>& args) {
  TCommand command(
      "render",
      "Writes the map of each seed as a BMP file, byte for byte the file "
      "that the window saves for that seed.",
      "Where the files go:\n"
      "  no -o              <seed>.bmp in the current folder\n"
      "  -o FOLDER          <seed>.bmp in FOLDER, when FOLDER exists, or\n"
      "                     when several seeds are given (it is made)\n"
      "  -o FILE            one seed: that file\n"
      "  -o -               one seed: standard output (not a terminal)\n"
      "\nExamples:\n"
      "  vorlune-cli render 12 -o map.bmp\n"
      "  vorlune-cli render 0..99 -o maps\n"
      "  vorlune-cli render -12 -o minus-twelve.bmp\n"
      "  vorlune-cli render 7 -o - | display\n");
  std::vector<std::string> texts;
  std::string path;
  command.App
      .add_option("SEED", texts,
                  "Seeds (12, -5, $1F, 0x1f) or ranges A..B, both "
                  "ends included.")
      ->type_name("");
  command.App
      .add_option("-o,--output", path,
                  "The file or folder to write; see below.")
      ->type_name("PATH");
  if (!command.Parse(args)) return ExitOk;

  const TSeedList seeds = RequiredSeeds(texts, "render");
  const bool single = seeds.Total == 1;
  if (path == "-") {
    if (!single)
      throw TCliError(ExitUsage,
                      "-o - writes one picture to standard output; "
                      "for several seeds name a folder");
    if (OutIsTerminal())
      throw TCliError(ExitUsage,
                      "will not write a BMP picture to a terminal; "
                      "redirect standard output (> map.bmp) or "
                      "name a file with -o");
    const auto bmp = MapBmp(static_cast<int32_t>(seeds.Ranges.front().First));
    WriteOut({reinterpret_cast<const char*>(bmp.data()), bmp.size()});
    return ExitOk;
  }
  // A folder that exists always takes the files; a new one is made for
  // several seeds, while one seed names the file itself.
  const bool intoFolder = path.empty() || !single || IsFolder(path);
  if (intoFolder && !path.empty() && !IsFolder(path)) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error)
      throw TCliError(ExitFailure, "cannot make the folder '" + path +
                                       "': " + error.message());
  }

  auto map = std::make_unique<TGenMap>();
  TProgress progress("rendered", seeds.Total);
  int64_t done = 0;
  for (const TSeedRange& range : seeds.Ranges) {
    for (int64_t seed = range.First; seed <= range.Last; ++seed) {
      const std::string file = intoFolder ? FileIn(path, seed) : path;
      map->Clear();
      map->Generate(static_cast<int32_t>(seed));
      const TWriteResult result =
          WriteFileAtomically(file, EncodeBmp(MapPicture(*map)));
      if (!result.ok()) {
        progress.Finish();
        throw TCliError(ExitFailure, Describe(result, file));
      }
      progress.Update(++done);
    }
  }
  return ExitOk;
}
